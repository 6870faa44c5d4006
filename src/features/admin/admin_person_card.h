#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QFont;
class QPainter;

/// What the cards of people in the admin lists (users, the team) paint alike.
namespace admin_person_card {

inline constexpr int kAvatar = 40;

/// The first character of `name` in capitals; "?" for an empty name.
[[nodiscard]] QString initialOf(const QString &name);

/// A round avatar of kAvatar pixels with `name`'s initial in `font`, at the left edge of
/// `content` and centred on its height; returns where it went.
QRect paintAvatar(QPainter &painter, const QRect &content, const QString &name, const QFont &font);

/// `badge` at the right edge of `content`, centred on its height; returns the right edge left
/// for the rest, a gap before the badge.
int paintEndBadge(QPainter &painter, const QRect &content, const QPixmap &badge);

/// `name` on one line of `area` in the painter's font and the main text colour, cut to leave
/// room for `badge` (when not null), which follows it 8 pixels on.
void paintName(QPainter &painter, const QRect &area, const QString &name, const QPixmap &badge);

} // namespace admin_person_card
