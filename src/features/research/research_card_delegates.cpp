/*
 * Measures and paints the cards of two research lists. Both delegates follow one scheme: a layout
 * function wraps the texts and works out the height, recordHeight() returns that height, and
 * paintRecord() runs the same function again for the width it is given. Nothing is cached between
 * the two calls. A change of spacing or font must therefore reach both measuring and painting, or
 * the texts will no longer fit the card.
 */
#include "features/research/research_card_delegates.h"

#include "features/kit/research_texts.h"
#include "theme/theme_colors.h"

#include <QPainter>

namespace research_card_delegates {

using C = ThemeColors;

constexpr int kTitleLines = 2;
constexpr int kSummaryLines = 3;
constexpr int kNoteLines = 12;
constexpr int kLineGap = 4;
constexpr int kBadgeGap = 12;
constexpr int kNotePad = 10;

struct PaperLayout
{
    QStringList title;
    QStringList summary;
    int height = 0;
};

// The fonts are passed in because this is a free function; both callers must give the same two, or
// the painted lines will not match the measured height.
PaperLayout paperLayout(
    const ResearchCard &paper, int width, const QFont &title, const QFont &small)
{
    PaperLayout l;
    l.title = CardDelegate::wrappedLines(paper.title, title, width, kTitleLines);
    if (paper.summary) {
        l.summary = CardDelegate::wrappedLines(*paper.summary, small, width, kSummaryLines);
    }
    // A title of 40, a summary of 48 and a byline of 16 give 40 + 4 + 48 + 4 + 16 = 112. Without a
    // summary its gap goes too, leaving 60.
    l.height = CardDelegate::linesHeight(l.title, title) + kLineGap
        + (l.summary.isEmpty() ? 0 : CardDelegate::linesHeight(l.summary, small) + kLineGap)
        + QFontMetrics(small).height();
    return l;
}

} // namespace research_card_delegates

ResearchPaperDelegate::ResearchPaperDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 12, .padX = 16, .padY = 14 }, parent)
{ }

int ResearchPaperDelegate::recordHeight(const CategoryPaperRow &row, int width) const
{
    return research_card_delegates::paperLayout(row.paper, width, titleFont(), smallFont()).height;
}

void ResearchPaperDelegate::paintRecord(
    QPainter &painter, const QRect &content, const CategoryPaperRow &row) const
{
    using namespace research_card_delegates;
    const PaperLayout l = paperLayout(row.paper, content.width(), titleFont(), smallFont());
    // Moves down by the same steps that paperLayout() adds up, so the byline ends at the measured
    // height.
    QPoint at = content.topLeft();
    drawLines(painter, at, l.title, titleFont(), C::onSurface);
    at.ry() += linesHeight(l.title, titleFont()) + kLineGap;
    if (!l.summary.isEmpty()) {
        drawLines(painter, at, l.summary, smallFont(), C::body);
        at.ry() += linesHeight(l.summary, smallFont()) + kLineGap;
    }
    drawElided(painter, QRect(at, QSize(content.width(), QFontMetrics(smallFont()).height())),
        smallFont(), C::secondary, research_texts::byline(row.paper));
}

// Holds the rectangles and lineTop in the painter's coordinates, offset by the content's corner,
// while height is a plain length.
struct MyResearchDelegate::Layout
{
    QStringList title;
    QRect badge;
    int lineTop = 0;
    QStringList note;
    QRect noteBox;
    int height = 0;
};

MyResearchDelegate::MyResearchDelegate(QObject *parent)
    : RecordCardDelegate({ .gap = 12, .padX = 16, .padY = 14 }, parent)
{ }

MyResearchDelegate::Layout MyResearchDelegate::layoutFor(
    const MyResearchRow &row, const QRect &content) const
{
    using namespace research_card_delegates;
    Layout l;
    // Measured at ratio 1.0 in logical pixels; painting fetches the badge again at the painter's
    // own pixel ratio.
    const QSize badge = statusBadge(row.status, 1.0).deviceIndependentSize().toSize();
    // A content width of 400 and a badge of 80 leave 400 - 80 - 12 = 308 for the title. The lower
    // bound of 1 keeps the width positive on a very narrow card.
    const int titleWidth = std::max(1, content.width() - badge.width() - kBadgeGap);
    l.title = wrappedLines(row.title, titleFont(), titleWidth, kTitleLines);
    // A one-line title can be lower than the badge; the taller of the two decides where the next
    // line starts.
    const int titleHeight = std::max(linesHeight(l.title, titleFont()), badge.height());
    // QRect::right() is left + width - 1, hence the + 1: for a content from 0 with width 400, a
    // badge of 80 starts at 320 and ends flush with the edge.
    l.badge = QRect(QPoint(content.right() + 1 - badge.width(), content.top()), badge);
    l.lineTop = content.top() + titleHeight + kLineGap;
    l.height = titleHeight + kLineGap + QFontMetrics(smallFont()).height();
    if (row.reviewNote) {
        l.note = wrappedLines(research_texts::reviewNote(*row.reviewNote), smallFont(),
            std::max(1, content.width() - 2 * kNotePad), kNoteLines);
        const int boxHeight = linesHeight(l.note, smallFont()) + 2 * kNotePad;
        // Uses l.height before the box is added to it. With 60 so far and a box of 68, the box
        // starts 70 below the top and the height becomes 60 + 10 + 68 = 138.
        l.noteBox
            = QRect(content.left(), content.top() + l.height + 10, content.width(), boxHeight);
        l.height += 10 + boxHeight;
    }
    return l;
}

int MyResearchDelegate::recordHeight(const MyResearchRow &row, int width) const
{
    // The zero origin and zero height do no harm: the resulting height depends on the width and
    // the row alone.
    return layoutFor(row, QRect(0, 0, width, 0)).height;
}

void MyResearchDelegate::paintRecord(
    QPainter &painter, const QRect &content, const MyResearchRow &row) const
{
    using namespace research_card_delegates;
    const Layout l = layoutFor(row, content);
    drawLines(painter, content.topLeft(), l.title, titleFont(), C::onSurface);
    painter.drawPixmap(l.badge.topLeft(), statusBadge(row.status, pixelRatio(painter)));
    drawElided(painter,
        QRect(content.left(), l.lineTop, content.width(), QFontMetrics(smallFont()).height()),
        smallFont(), C::secondary, research_texts::myResearchLine(row));
    if (!l.note.isEmpty()) {
        painter.setPen(QPen(C::warningBorder, 1));
        painter.setBrush(C::warningBackground);
        // A one-pixel pen is centred on the outline, so moving it in by half a pixel keeps the
        // border inside noteBox.
        painter.drawRoundedRect(QRectF(l.noteBox).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        drawLines(painter, l.noteBox.topLeft() + QPoint(kNotePad, kNotePad), l.note, smallFont(),
            C::warningText);
    }
}
