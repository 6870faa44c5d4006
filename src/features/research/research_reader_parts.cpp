/*
 * Sizes and paints the reader's two small controls by hand, on top of QAbstractButton, which
 * handles clicks and keys but draws nothing itself. Size hints and paint code use the same fonts,
 * icon size, gap and side margins, so a control given its hinted width has room for its whole
 * text. A change to one of these measures has to reach both sides.
 */
#include "features/research/research_reader_parts.h"

#include "features/research/research_widgets.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace research_reader_parts {

using C = ThemeColors;

constexpr int kIcon = 20;
constexpr int kGap = 6;

QFont markFont()
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::labelLarge);
    font.setPixelSize(13);
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont rowFont()
{
    return AppTheme::textFont(AppTheme::TextRole::bodyMedium);
}

QString markText(bool read)
{
    return read ? QStringLiteral("Read") : QStringLiteral("Mark read");
}

QString markIcon(bool read)
{
    return read ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked");
}

// An icon, then `text` cut to what is left of `area`, both vertically centred.
void paintIconText(QPainter &painter, const QRect &area, const QString &icon,
    const QColor &iconColor, const QString &text, const QFont &font, const QColor &textColor,
    qreal dpr)
{
    // In a row 40 px high the 20 px icon starts (40 - 20) / 2 = 10 px below the top.
    const int top = area.top() + (area.height() - kIcon) / 2;
    painter.drawPixmap(QPoint(area.left(), top), Icons::pixmap(icon, iconColor, kIcon, dpr));
    const QRect textArea = area.adjusted(kIcon + kGap, 0, 0, 0);
    painter.setFont(font);
    painter.setPen(textColor);
    // The width is held at 1 or more because a very narrow widget can leave nothing, or a negative
    // width, after the icon.
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(1, textArea.width())));
}

void paintFocus(QPainter &painter, const QWidget &widget)
{
    if (widget.hasFocus()) {
        painter.setPen(QPen(C::focus, 2));
        // TocRow may have left its hover brush on the painter, which would fill the ring.
        painter.setBrush(Qt::NoBrush);
        // A 2 px pen is centred on its path, so the path is pulled in by 1 px; on the edge itself
        // half of the stroke would be cut off.
        painter.drawRoundedRect(QRectF(widget.rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
}

} // namespace research_reader_parts

MarkReadCheck::MarkReadCheck(bool read, std::function<void(bool)> onChange, QWidget *parent)
    : QAbstractButton(parent)
    , m_read(read)
    , m_onChange(std::move(onChange))
{
    setObjectName(QStringLiteral("markRead"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(research_reader_parts::markText(read));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a mark without an action just ignores the tap.
        if (m_onChange) {
            m_onChange(!m_read);
        }
    });
}

void MarkReadCheck::setRead(bool read)
{
    // The reader sets all its marks after a change; those that already show the right state stop
    // here without a repaint.
    if (read == m_read) {
        return;
    }
    m_read = read;
    setText(research_reader_parts::markText(read));
    updateGeometry();
    update();
}

QSize MarkReadCheck::sizeHint() const
{
    using namespace research_reader_parts;
    // As wide as the longer word, so the row does not jump when the mark changes.
    const QFontMetrics metrics(markFont());
    const int text = std::max(
        metrics.horizontalAdvance(markText(true)), metrics.horizontalAdvance(markText(false)));
    // With a longer word of 60 px the width is 8 + 20 + 6 + 60 + 8 = 102 px. paintEvent() takes
    // the same 8 px off each side, and 6 px stay free above and below the taller of icon and text.
    return { 8 + kIcon + kGap + text + 8, std::max(kIcon, metrics.height()) + 12 };
}

void MarkReadCheck::paintEvent(QPaintEvent *)
{
    using namespace research_reader_parts;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_read ? C::success : C::secondary;
    paintIconText(painter, rect().adjusted(8, 0, -8, 0), markIcon(m_read), colour, text(),
        markFont(), colour, devicePixelRatioF());
    paintFocus(painter, *this);
}

TocRow::TocRow(const QString &heading, bool read, QWidget *parent)
    : QAbstractButton(parent)
    , m_read(read)
{
    setObjectName(QStringLiteral("tocRow"));
    research_ui::setServerText(this, heading);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Makes Qt repaint the row when the pointer enters or leaves, which the tint in paintEvent()
    // depends on.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TocRow::sizeHint() const
{
    using namespace research_reader_parts;
    const QFontMetrics metrics(rowFont());
    return { 12 + kIcon + kGap + metrics.horizontalAdvance(text()) + 12, 40 };
}

void TocRow::paintEvent(QPaintEvent *)
{
    using namespace research_reader_parts;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn first so that icon and heading lie on top of the tint; pressing doubles its opacity
    // from 0.05 to 0.1.
    if (underMouse() || isDown()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(C::withOpacity(C::primary, isDown() ? 0.1 : 0.05));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    paintIconText(painter, rect().adjusted(12, 0, -12, 0), markIcon(m_read),
        m_read ? C::success : C::hint, text(), rowFont(), C::onSurface, devicePixelRatioF());
    paintFocus(painter, *this);
}
