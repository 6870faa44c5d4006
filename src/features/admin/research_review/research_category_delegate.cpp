/*
 * Paints a category as a card of two text lines with a delete icon at the end, and handles the
 * mouse on that icon. buttonIn() alone decides where the icon stands, so painting, clicks and the
 * tooltip agree on its place. A release on the icon sets m_deleteClicked before the callback runs;
 * the code that opens rows is expected to ask takeDeleteClick() first, so that a deletion does not
 * also open the category.
 */
#include "features/admin/research_review/research_category_delegate.h"

#include "features/admin/research_review/research_review_texts.h"
#include "theme/theme_colors.h"
#include "widgets/card_buttons.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QToolTip>

namespace research_category_delegate {

constexpr int kLineGap = 4;
constexpr int kButtonGap = 8;

card_buttons::Button deleteButton()
{
    return { QString(), QStringLiteral("delete_outline"), card_buttons::Style::dangerText };
}

QRect buttonIn(const QRect &content)
{
    const QSize size = card_buttons::size(deleteButton());
    // QRect::right() is the last pixel inside, hence the + 1. With content from x 0 to 299 and an
    // icon 40 wide, the left edge is 299 - 40 + 1 = 260 and the icon ends exactly at 299.
    return { QPoint(content.right() - size.width() + 1, content.center().y() - size.height() / 2),
        size };
}

int textHeight()
{
    return QFontMetrics(CardDelegate::titleFont(QFont::DemiBold)).lineSpacing() + kLineGap
        + QFontMetrics(CardDelegate::smallFont()).lineSpacing();
}

} // namespace research_category_delegate

ResearchCategoryDelegate::ResearchCategoryDelegate(
    std::function<void(const Row &)> onDelete, QObject *parent)
    : RecordCardDelegate<Row>(Frame { .gap = 8, .padY = 12 }, parent)
    , m_onDelete(std::move(onDelete))
{ }

QRect ResearchCategoryDelegate::deleteRect(const QRect &rowRect, const QModelIndex &index) const
{
    return research_category_delegate::buttonIn(contentRect(rowRect, index));
}

// Reads and clears in one step: after a click on the icon the first call gives true and the next
// gives false, so the flag cannot swallow a later click on the row.
bool ResearchCategoryDelegate::takeDeleteClick()
{
    return std::exchange(m_deleteClicked, false);
}

int ResearchCategoryDelegate::recordHeight(const Row &, int) const
{
    // The row is as high as its taller part, so neither the two lines nor the icon is cut off.
    return std::max(research_category_delegate::textHeight(), card_buttons::kHeight);
}

void ResearchCategoryDelegate::paintRecord(
    QPainter &painter, const QRect &content, const Row &row) const
{
    using namespace research_category_delegate;
    const QRect button = buttonIn(content);
    card_buttons::paint(painter, button, deleteButton());
    // The text stops 8 pixels short of the icon: with content from 0 and the icon at 260, it gets
    // 252. The lower bound of 1 keeps the width positive in a very narrow list.
    const int width = std::max(1, button.left() - kButtonGap - content.left());
    const int top = content.center().y() - textHeight() / 2;
    const QFont nameFont = titleFont(QFont::DemiBold);
    const int nameLine = QFontMetrics(nameFont).lineSpacing();
    drawElided(painter, QRect(content.left(), top, width, nameLine), nameFont,
        ThemeColors::onSurface, row.name);
    drawElided(painter,
        QRect(content.left(), top + nameLine + kLineGap, width,
            QFontMetrics(smallFont()).lineSpacing()),
        smallFont(), smallColor(), research_review::categoryLine(row));
}

bool ResearchCategoryDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const Row *row = recordAt<Row>(index);
    if (row && card_buttons::releasedIn(event, deleteRect(option.rect, index))) {
        // The list still reports the click as one on the row; the delete icon keeps it.
        m_deleteClicked = true;
        if (m_onDelete) {
            // A copy, because `row` points to the list's record and the callback may change the
            // list while it still uses the category.
            const Row pressed = *row;
            m_onDelete(pressed);
        }
        return true;
    }
    return RecordCardDelegate<Row>::editorEvent(event, model, option, index);
}

bool ResearchCategoryDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && deleteRect(option.rect, index).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Delete"), view);
        return true;
    }
    return RecordCardDelegate<Row>::helpEvent(event, view, option, index);
}
