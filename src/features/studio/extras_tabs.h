#pragma once

// The Recordings, Materials and Members tabs of the class extras page: each lists one part
// of the class's extras, with the button that adds to it for who manages the class.

#include "features/kit/extras_delegates.h"
#include "widgets/lists/card_list_page.h"

#include <QCoro/QCoroTask>
#include <functional>

class QuibButton;
class StudioExtrasRepository;

/// What the tabs take from the page they sit in.
struct ExtrasPage
{
    qint64 roomId = 0;
    StudioExtrasRepository *repo = nullptr;
    /// Whether a change runs as the tab is made; later ones come to setBusy().
    bool busy = false;
    /// Runs one change through the page, which shows its outcome and reloads the extras.
    std::function<void(std::function<QCoro::Task<QString>()>)> run;
};

/// A tab over the class's extras; its action button shows for who manages the class and, like
/// the cards' buttons, waits while a change runs.
class ExtrasListTab : public CardListPage
{
    Q_OBJECT

public:
    [[nodiscard]] QuibButton *actionButton() const { return m_button; }
    void setBusy(bool busy);

protected:
    ExtrasListTab(ExtrasPage page, const QString &buttonName, const QString &label,
        const QString &icon, std::function<void()> onPressed);

    /// Takes what the loaded extras say about the user's rights.
    void follow(const StudioRoomExtras &extras);

    ExtrasPage m_page;
    ExtrasCardState m_state;

private:
    QuibButton *m_button;
};

class RecordingsTab : public ExtrasListTab
{
    Q_OBJECT

public:
    RecordingsTab(ExtrasPage page, std::function<void()> upload,
        std::function<void(const StudioRecording &)> remove);

private:
    void trigger(const StudioRecording &recording, extras_cards::RecordingAction action);

    std::function<void(const StudioRecording &)> m_remove;
};

class MaterialsTab : public ExtrasListTab
{
    Q_OBJECT

public:
    MaterialsTab(ExtrasPage page, std::function<void()> add);
};

class MembersTab : public ExtrasListTab
{
    Q_OBJECT

public:
    MembersTab(ExtrasPage page, std::function<void()> invite);
};
