#pragma once

#include "widgets/card_delegate.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QFont;
class QPainter;
enum class QuibAppearance;

/// What the cards of the admin lists paint alike: an optional round avatar with an initial,
/// a bold title with an optional badge after it, small lines under it, and a badge at the end.
namespace admin_person_card {

inline constexpr int kAvatar = 40;

/// The first character of `name` in capitals; "?" for an empty name.
[[nodiscard]] QString initialOf(const QString &name);

/// A badge of a card: a status word (shown as QuibStatusBadge shows it), or a text in an
/// appearance.
struct Badge
{
    QString text;
    /// Absent: `text` is a status word.
    std::optional<QuibAppearance> appearance;

    [[nodiscard]] static Badge status(const QString &word) { return {word, std::nullopt}; }
    [[nodiscard]] static Badge of(const QString &text, QuibAppearance look) { return {text, look}; }
};

/// One small line under the title.
struct Line
{
    QString text;
    QColor color;
};

/// A card's content, worked out for one record.
struct Card
{
    QString title;
    QPixmap titleBadge;
    QList<Line> lines;
    QPixmap endBadge;
    /// The name whose initial the avatar shows; no avatar when absent.
    std::optional<QString> avatar;
};

/// The height of `card`'s content: its lines, or the avatar when taller.
[[nodiscard]] int height(const Card &card);
/// Paints `card` into `content`, all of it centred on the content's height.
void paint(QPainter &painter, const QRect &content, const Card &card);

/// `name` on one line of `area` in the painter's font and the main text colour, cut to leave
/// room for `badge` (when not null), which follows it 8 pixels on.
void paintName(QPainter &painter, const QRect &area, const QString &name, const QPixmap &badge);

} // namespace admin_person_card

/// Paints the records of an admin list as person-like cards; a list states what goes where:
///
///     new AdminCardDelegate<AdminUser>({.title = &AdminUser::name, ...})
template<typename T>
class AdminCardDelegate : public RecordCardDelegate<T>
{
public:
    using Badge = admin_person_card::Badge;
    using Line = admin_person_card::Line;

    struct Shape
    {
        std::function<QString(const T &)> title;
        /// A badge right after the title; none when unset or absent.
        std::function<std::optional<Badge>(const T &)> titleBadge;
        /// The small lines under the title.
        std::function<QList<Line>(const T &)> subtitle;
        /// A badge at the card's end; none when unset or absent.
        std::function<std::optional<Badge>(const T &)> endBadge;
        /// The name the avatar takes its initial from; no avatar when unset.
        std::function<QString(const T &)> avatar;
    };

    explicit AdminCardDelegate(Shape shape, CardDelegate::Frame frame = kFrame,
                               QObject *parent = nullptr)
        : RecordCardDelegate<T>(frame, parent), m_shape(std::move(shape))
    {
    }

    static constexpr CardDelegate::Frame kFrame{.gap = 8, .padX = 16, .padY = 12};

protected:
    [[nodiscard]] int recordHeight(const T &record, int) const override
    {
        return admin_person_card::height(cardOf(record, std::nullopt));
    }
    void paintRecord(QPainter &painter, const QRect &content, const T &record) const override
    {
        admin_person_card::paint(painter, content, cardOf(record, CardDelegate::pixelRatio(painter)));
    }

private:
    [[nodiscard]] QPixmap pictureOf(const std::optional<Badge> &badge, qreal dpr) const
    {
        if (!badge || badge->text.isEmpty()) {
            return {};
        }
        return badge->appearance ? this->badge(badge->text, *badge->appearance, dpr)
                                 : this->statusBadge(badge->text, dpr);
    }
    /// Without a pixel ratio, for measuring: no pictures.
    [[nodiscard]] admin_person_card::Card cardOf(const T &record, std::optional<qreal> dpr) const
    {
        admin_person_card::Card card;
        card.title = m_shape.title(record);
        if (m_shape.subtitle) {
            card.lines = m_shape.subtitle(record);
        }
        if (m_shape.avatar) {
            card.avatar = m_shape.avatar(record);
        }
        if (dpr && m_shape.titleBadge) {
            card.titleBadge = pictureOf(m_shape.titleBadge(record), *dpr);
        }
        if (dpr && m_shape.endBadge) {
            card.endBadge = pictureOf(m_shape.endBadge(record), *dpr);
        }
        return card;
    }

    Shape m_shape;
};
