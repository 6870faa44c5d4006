/*
 * Paints a pill of text and sizes it to that text. Measuring and painting take the same font from
 * badgeFont and the same horizontal padding, and they have to stay in step or the text gets
 * elided. Colours are looked up at paint time, so a new appearance needs just a repaint while a
 * new text also needs a new layout. The status variant turns a word into a label and an appearance
 * with two static lookups and hands both to the base class, which does all the painting.
 */
#include "widgets/quib/quib_badge.h"

#include "theme/theme_colors.h"

#include <QHash>
#include <QPainter>
#include <cmath>

namespace {

using C = ThemeColors;

constexpr int kRadius = 6;
constexpr int kPadX = 8;
constexpr int kPadY = 3;

// Built by the lambda on the first call and shared by all badges afterwards. Keys must be lower
// case because appearanceFor lowers the word before the lookup; a key with a capital would never
// match. A word listed twice would take the appearance added last.
const QHash<QString, QuibAppearance> &statusTable()
{
    static const QHash<QString, QuibAppearance> table = [] {
        QHash<QString, QuibAppearance> t;
        const auto add
            = [&t](QuibAppearance appearance, std::initializer_list<const char *> words) {
                  for (const char *word : words) {
                      t.insert(QLatin1String(word), appearance);
                  }
              };
        add(QuibAppearance::success,
            { "active", "available", "approved", "paid", "confirmed", "published" });
        add(QuibAppearance::warning,
            { "pending", "expiring_soon", "suspended", "inactive", "draft", "maintenance" });
        add(QuibAppearance::danger, { "expired", "rejected", "revoked", "cancelled", "archived" });
        add(QuibAppearance::info, { "assigned", "renewed" });
        return t;
    }();
    return table;
}

} // namespace

QuibBadge::Colors QuibBadge::colorsFor(QuibAppearance appearance)
{
    constexpr double kBorderOpacity = 0.2;
    switch (appearance) {
    case QuibAppearance::success:
        return { C::successBackground, C::successText, C::withOpacity(C::success, kBorderOpacity) };
    case QuibAppearance::warning:
        return { C::warningBackground, C::warningText, C::withOpacity(C::warning, kBorderOpacity) };
    case QuibAppearance::danger:
        return { C::dangerBackground, C::dangerText, C::withOpacity(C::danger, kBorderOpacity) };
    case QuibAppearance::info:
        return { C::infoBackground, C::infoText, C::withOpacity(C::info, kBorderOpacity) };
    case QuibAppearance::neutral:
        break;
    }
    // Neutral breaks out of the switch to here, as would a value outside the enum. Without a
    // default label the compiler can warn when a new enumerator has no case.
    return { C::neutralBackground, C::neutralText, C::withOpacity(C::neutral, kBorderOpacity) };
}

QuibBadge::QuibBadge(const QString &text, QuibAppearance appearance, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_appearance(appearance)
{
    // Fixed both ways, so a layout neither stretches nor squeezes the pill: it keeps its size
    // hint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void QuibBadge::setText(const QString &text)
{
    if (text == m_text) {
        return;
    }
    m_text = text;
    setAccessibleName(text);
    // The size hint depends on the text, so the layout has to ask for it again; a repaint alone
    // would elide a longer text in the old width.
    updateGeometry();
    update();
}

void QuibBadge::setAppearance(QuibAppearance appearance)
{
    m_appearance = appearance;
    update();
}

QFont QuibBadge::badgeFont() const
{
    QFont f = font();
    f.setPixelSize(12);
    f.setWeight(QFont::Medium);
    return f;
}

QSize QuibBadge::sizeHint() const
{
    // A text 40.3 wide and 14.5 high gives 41 + 16 = 57 by 15 + 6 = 21.
    const QFontMetricsF metrics(badgeFont());
    // Rounded up: a text measured a fraction short would be elided when painted.
    return { int(std::ceil(metrics.horizontalAdvance(m_text))) + 2 * kPadX,
        int(std::ceil(metrics.height())) + 2 * kPadY };
}

QSize QuibBadge::minimumSizeHint() const
{
    return sizeHint();
}

void QuibBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Colors colors = colorsFor(m_appearance);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(colors.background);
    // A 1 px pen is centred on its path, so the half-pixel inset puts the whole stroke on the
    // outermost pixel row instead of cutting half of it off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.setFont(badgeFont());
    painter.setPen(colors.text);
    const QFontMetricsF metrics(badgeFont());
    // The extra half pixel absorbs rounding in the measured width: at 57 wide the text may take 57
    // - 16 + 0.5 = 41.5.
    painter.drawText(rect().adjusted(kPadX, 0, -kPadX, 0), Qt::AlignCenter,
        metrics.elidedText(m_text, Qt::ElideRight, width() - 2 * kPadX + 0.5));
}

QuibStatusBadge::QuibStatusBadge(const QString &status, QWidget *parent)
    : QuibBadge(labelFor(status), appearanceFor(status), parent)
    , m_status(status)
{ }

void QuibStatusBadge::setStatus(const QString &status)
{
    // The appearance is set separately because equal labels can differ in meaning: "expiring_soon"
    // and "expiring soon" both read "Expiring Soon", yet the second is not in the table and turns
    // neutral. setText returns early there, but setAppearance still repaints.
    m_status = status;
    setText(labelFor(status));
    setAppearance(appearanceFor(status));
}

QuibAppearance QuibStatusBadge::appearanceFor(const QString &word)
{
    return statusTable().value(word.toLower(), QuibAppearance::neutral);
}

QString QuibStatusBadge::labelFor(const QString &word)
{
    // Works on a copy, since replace changes the string in place. The split keeps empty pieces,
    // which have no first character to capitalise and are skipped below; an empty word gives an
    // empty label.
    QStringList pieces = QString(word).replace(u'_', u' ').split(u' ');
    for (QString &piece : pieces) {
        if (!piece.isEmpty()) {
            piece[0] = piece[0].toUpper();
        }
    }
    return pieces.join(u' ');
}
