#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QWidget;
struct LiveParticipant;

/// What a manager chose in the sheet of one person: one thing at most.
struct LivePersonChoice
{
    enum class Kind { right, muteMicrophone, cameraOff, lowerHand, remove };

    Kind kind = Kind::right;
    /// For a right switch: "audio", "video" or "screen", and its new value.
    QString right;
    bool value = false;
};

/// Opens the bottom sheet of actions on `person` over `anywhere`'s window: their name, the
/// three right switches, muting, turning the camera off, lowering the hand (while it is up)
/// and removal. Ends with the choice, or nothing when the sheet was dismissed.
[[nodiscard]] QCoro::Task<std::optional<LivePersonChoice>> askPersonAction(
    QWidget *anywhere, const LiveParticipant &person);

/// Asks whether `name` is to be removed from the class; true only for "Remove".
[[nodiscard]] QCoro::Task<bool> confirmRemoval(QWidget *anywhere, const QString &name);
