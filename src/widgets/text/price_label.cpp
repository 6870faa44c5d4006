/*
 * Measures and paints a shilling price with a smaller line of dollar and yuan figures below it.
 * The work is done by static functions on a look, so the widget and a caller with only a painter
 * get the same result. Measuring, painting and the spoken text all build the second line from one
 * list of runs, and a change to fonts or gaps must reach both measuring and painting or the text
 * will not fit its box.
 */
#include "widgets/text/price_label.h"

#include "core/format.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {

constexpr qreal kLineGap = 2;
const QString kApprox = QStringLiteral("≈ ");
const QString kSeparator = QStringLiteral("  ·  ");

/// The theme's font at a size in logical pixels, which may be fractional (11.5).
QFont fontAt(qreal pixels, QFont::Weight weight)
{
    QFont font = AppTheme::textFont(AppTheme::TextRole::bodyMedium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // QFont takes whole pixels only, so a fractional size goes through points: 11.5 pixels at 96
    // dpi is 11.5 * 72 / 96 = 8.625 points.
    if (std::abs(pixels - std::round(pixels)) < 0.01) {
        font.setPixelSize(int(std::round(pixels)));
    } else {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
        font.setPointSizeF(pixels * 72.0 / dpi);
    }
    font.setWeight(weight);
    return font;
}

// A stretch of the second line in one colour and weight. Runs are drawn end to end, so the spaces
// between them are part of their text.
struct Run
{
    QString text;
    QColor color;
    bool strong = false;
};

// The amount must be present, as it is read unchecked; callers test isPriced first. 25,000
// shillings at 0.00038 dollars each gives 9.5 to format.
QList<Run> approximationRuns(const PriceLabel::Look &look)
{
    const double amount = *look.amount;
    return {
        { kApprox, ThemeColors::secondary },
        { QStringLiteral("$") + format::approximation(amount * look.rates.usd), ThemeColors::body,
            true },
        { kSeparator, ThemeColors::hint },
        { kApprox, ThemeColors::secondary },
        { QStringLiteral("¥") + format::approximation(amount * look.rates.cny), ThemeColors::body,
            true },
    };
}

QFont mainFont(const PriceLabel::Look &look)
{
    return fontAt(look.mainSize, QFont::Bold);
}

QFont approximationFont(const PriceLabel::Look &look, bool strong)
{
    return fontAt(look.approximationSize, strong ? QFont::DemiBold : QFont::Normal);
}

} // namespace

PriceLabel::PriceLabel(std::optional<double> amount, Rates rates, const QString &prefix,
    qreal mainSize, qreal approximationSize, QWidget *parent)
    : QWidget(parent)
    , m_look { amount, rates, prefix, mainSize, approximationSize }
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(
        isPriced(m_look) ? mainText() + QLatin1Char(' ') + approximationText() : mainText());
}

void PriceLabel::setRates(Rates rates)
{
    if (rates == m_look.rates) {
        return;
    }
    m_look.rates = rates;
    // A free label's accessible name holds no converted figures, so new rates leave it as it is.
    if (isPriced(m_look)) {
        setAccessibleName(mainText() + QLatin1Char(' ') + approximationText());
    }
    // New figures can change the line's width, so the layout asks for the size again before the
    // repaint.
    updateGeometry();
    update();
}

bool PriceLabel::isPriced(const Look &look)
{
    // The presence test comes first and guards the read. NaN compares false and so counts as free.
    return look.amount && *look.amount > 0;
}

QString PriceLabel::grouped(double shillings)
{
    return format::grouped(format::roundHalfAwayFromZero(shillings));
}

QString PriceLabel::mainLine(const Look &look)
{
    if (!isPriced(look)) {
        return look.prefix + QStringLiteral("Free");
    }
    return look.prefix + QStringLiteral("TZS ") + grouped(*look.amount);
}

QString PriceLabel::approximationLine(const Look &look)
{
    if (!isPriced(look)) {
        return {};
    }
    QString line;
    for (const Run &run : approximationRuns(look)) {
        line += run.text;
    }
    return line;
}

QSize PriceLabel::measure(const Look &look)
{
    const QFontMetricsF main(mainFont(look));
    qreal width = main.horizontalAdvance(mainLine(look));
    qreal height = main.height();
    if (isPriced(look)) {
        qreal lineWidth = 0;
        qreal lineHeight = 0;
        for (const Run &run : approximationRuns(look)) {
            const QFontMetricsF metrics(approximationFont(look, run.strong));
            lineWidth += metrics.horizontalAdvance(run.text);
            // The two weights may differ in height; the taller one sets the line.
            lineHeight = std::max(lineHeight, metrics.height());
        }
        width = std::max(width, lineWidth);
        height += kLineGap + lineHeight;
    }
    // toSize rounds to the nearest pixel, so 100.4 would become 100 and cut the text; the added
    // pixel makes it 101.
    return QSizeF(width, height).toSize() + QSize(1, 1);
}

void PriceLabel::paint(QPainter &painter, const QPointF &topLeft, const Look &look)
{
    // The painter may belong to a caller, so its font and pen are put back at the end.
    painter.save();
    const QFont main = mainFont(look);
    const QFontMetricsF mainMetrics(main);
    painter.setFont(main);
    painter.setPen(ThemeColors::onSurface);
    // drawText takes the baseline, so the ascent is added to reach it from the top edge.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + mainMetrics.ascent()), mainLine(look));

    if (isPriced(look)) {
        const QList<Run> runs = approximationRuns(look);
        qreal ascent = 0;
        for (const Run &run : runs) {
            // The largest ascent gives both weights one baseline. With a main height of 16, a gap
            // of 2 and an ascent of 11, it lies 29 below the top.
            ascent = std::max(ascent, QFontMetricsF(approximationFont(look, run.strong)).ascent());
        }
        const qreal baseline = topLeft.y() + mainMetrics.height() + kLineGap + ascent;
        qreal x = topLeft.x();
        for (const Run &run : runs) {
            const QFont font = approximationFont(look, run.strong);
            painter.setFont(font);
            painter.setPen(run.color);
            painter.drawText(QPointF(x, baseline), run.text);
            x += QFontMetricsF(font).horizontalAdvance(run.text);
        }
    }
    painter.restore();
}

QSize PriceLabel::sizeHint() const
{
    return measure(m_look);
}

void PriceLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QPointF(0, 0), m_look);
}
