/*
 * Reads a team note and settles its colours. fromJson() passes the background and border through
 * colorFrom(), which falls back to the note's default instead of failing on malformed text. The
 * palette is separate: it maps colour names to fixed colours and is not consulted while parsing.
 */
#include "models/admin/team_note.h"

#include "core/json.h"

TeamNote TeamNote::fromJson(JsonView json)
{
    TeamNote note;
    note.id = json::requiredId(json);
    note.body = json::text(json, "body");
    // The defaults already in the note serve as fallbacks here and in the two lines below, so they
    // must not be overwritten earlier.
    note.color = json::text(json, "color", note.color);
    note.background = colorFrom(json::optionalText(json, "background"), note.background);
    note.border = colorFrom(json::optionalText(json, "border"), note.border);
    note.pinned = json::isTrue(json, "pinned");
    note.creatorName = json::optionalText(json, "creator_name");
    note.editorName = json::optionalText(json, "editor_name");
    note.edited = json::isTrue(json, "edited");
    note.canChange = json::isTrue(json, "can_change");
    note.updatedAgo = json::optionalText(json, "updated_ago");
    return note;
}

QColor TeamNote::colorFrom(const std::optional<QString> &text, const QColor &fallback)
{
    QString digits = text.value_or(QString());
    const qsizetype hash = digits.indexOf(u'#');
    // Removes one "#" at most; a second is caught by the digit check, as "##12345" becomes
    // "#12345", six characters long but not all hex.
    if (hash >= 0) {
        digits.remove(hash, 1);
    }
    // Short forms such as "#FFF" and eight-digit ones with alpha also take the fallback.
    if (digits.size() != 6) {
        return fallback;
    }
    // Digits only: no sign, prefix or blanks that a number parser would let through.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'))) {
            return fallback;
        }
    }
    // Cannot fail after the checks above, hence no success flag. "#DBEAFE" becomes 0xDBEAFE, which
    // splits into 219, 234 and 254.
    const uint rgb = digits.toUInt(nullptr, 16);
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

const QList<std::pair<QString, QColor>> &TeamNote::palette()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<std::pair<QString, QColor>> colors { { QStringLiteral("yellow"),
                                                                kPaleYellow },
        { QStringLiteral("green"), QColor(0xDC, 0xFC, 0xE7) },
        { QStringLiteral("blue"), QColor(0xDB, 0xEA, 0xFE) },
        { QStringLiteral("pink"), QColor(0xFC, 0xE7, 0xF3) },
        { QStringLiteral("purple"), QColor(0xED, 0xE9, 0xFE) } };
    return colors;
}

std::optional<QColor> TeamNote::paletteColor(const QString &name)
{
    for (const auto &[known, color] : palette()) {
        // Case matters: "Yellow" finds nothing, and the caller decides what an unknown name looks
        // like.
        if (known == name) {
            return color;
        }
    }
    return std::nullopt;
}
