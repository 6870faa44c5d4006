#pragma once

#include "core/json_fwd.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

/// A coloured note on the admin team's shared board.
struct TeamNote
{
    static constexpr QColor kPaleYellow = QColor(0xFE, 0xF9, 0xC3);
    static constexpr QColor kYellow = QColor(0xFD, 0xE0, 0x47);

    qint64 id = 0;
    QString body;
    /// "yellow", "green", "blue", "pink" or "purple"; another name is kept as sent.
    QString color = QStringLiteral("yellow");
    /// What the server paints the note with.
    QColor background = kPaleYellow;
    QColor border = kYellow;
    bool pinned = false;
    std::optional<QString> creatorName;
    std::optional<QString> editorName;
    /// Changed after it was written.
    bool edited = false;
    /// The viewer may pin, edit and remove it.
    bool canChange = false;
    std::optional<QString> updatedAgo;

    [[nodiscard]] static TeamNote fromJson(JsonView json);

    /// The colours a note can be given, in the order offered: each name and how it looks.
    [[nodiscard]] static const QList<std::pair<QString, QColor>> &palette();
    /// How the palette's colour `name` looks; nothing for a name it lacks.
    [[nodiscard]] static std::optional<QColor> paletteColor(const QString &name);

    /// "#RRGGBB" (or the six digits alone) as an opaque colour; anything else gives `fallback`.
    [[nodiscard]] static QColor colorFrom(
        const std::optional<QString> &text, const QColor &fallback);

    friend bool operator==(const TeamNote &, const TeamNote &) = default;
};
