/*
 * Measures and paints one team task as a card in a list. recordHeight() and paintRecord() both go
 * through layoutFor(), which places everything downwards from the content's top left corner, so
 * the two follow the same steps and a change to the layout reaches both. Badges are drawn as
 * pictures of QuibBadge widgets that badge() supplies. The view in m_view changes only the words
 * of the last line, not its place or height.
 */
#include "features/admin/tasks/admin_task_card_delegate.h"

#include "features/admin/tasks/admin_task_text.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace admin_task_card {

constexpr int kLineGap = 8;
constexpr int kBadgeGap = 6;

} // namespace admin_task_card

// Positions are in the same coordinates as the content rectangle, while height counts from its
// top. A null status means the task has no status label, and paintRecord() then skips it.
struct AdminTaskCardDelegate::Layout
{
    QRect title;
    QPixmap status;
    QPoint statusAt;
    QList<std::pair<QPoint, QPixmap>> badges;
    QRect people;
    int height = 0;
};

AdminTaskCardDelegate::AdminTaskCardDelegate(QObject *parent)
    : RecordCardDelegate<AdminTaskRow>(Frame{.gap = 8, .padX = 16, .padY = 14}, parent)
{
}

void AdminTaskCardDelegate::setView(const QString &view)
{
    // A repaint is enough here: the last line is one line high whatever the view, so no row
    // changes its height.
    if (view != m_view) {
        m_view = view;
        repaintRows();
    }
}

QPixmap AdminTaskCardDelegate::badge(const QString &text, QuibAppearance appearance,
                                     qreal dpr) const
{
    // The appearance goes into the string beside the text, so the same words in two colours do not
    // share one string.
    return widgetPicture(QString::number(int(appearance)) + u'|' + text, dpr,
                         [&] { return std::make_unique<QuibBadge>(text, appearance); });
}

AdminTaskCardDelegate::Layout AdminTaskCardDelegate::layoutFor(const AdminTaskRow &task,
                                                               const QRect &content,
                                                               qreal dpr) const
{
    using namespace admin_task_card;
    Layout l;
    const int left = content.left();
    const int right = content.left() + content.width();
    int y = content.top();

    const int titleHeight = QFontMetrics(titleFont()).height();
    int titleRight = right;
    if (!task.statusLabel.isEmpty()) {
        l.status = badge(task.statusLabel, task_text::statusAppearance(task.status), dpr);
        const QSize size = l.status.deviceIndependentSize().toSize();
        // The title gives up the badge's width and a gap: in a content 300 wide, a badge of 60
        // leaves it 300 - 60 - 8 = 232.
        titleRight -= size.width() + kLineGap;
        l.statusAt = QPoint(right - size.width(), y + (titleHeight - size.height()) / 2);
    }
    l.title = QRect(left, y, std::max(1, titleRight - left), titleHeight);
    y += titleHeight;

    QList<QPixmap> row;
    if (!task.priorityLabel.isEmpty()) {
        row << badge(task.priorityLabel, task_text::priorityAppearance(task.priority), dpr);
    }
    if (task.dueAt) {
        row << badge(task_text::dueBadge(task),
                     task.overdue ? QuibAppearance::danger : QuibAppearance::neutral, dpr);
    }
    if (task.commentsCount > 0) {
        row << badge(QString::number(task.commentsCount) + QStringLiteral(" comments"),
                     QuibAppearance::neutral, dpr);
    }
    // A task without any of these badges gets no gap for them either, so its card is shorter.
    if (!row.isEmpty()) {
        y += kLineGap;
        int x = left;
        int rowHeight = 0;
        for (const QPixmap &picture : row) {
            const QSize size = picture.deviceIndependentSize().toSize();
            // The test on x keeps a badge wider than the whole row on the line it starts, instead
            // of leaving an empty line above it. With 200 to fill and badges 90, 80 and 70 wide,
            // the second ends at 96 + 80 = 176 and fits; the third would end at 182 + 70 = 252 and
            // wraps.
            if (x > left && x + size.width() > right) {
                x = left;
                y += rowHeight + kBadgeGap;
                rowHeight = 0;
            }
            l.badges.append({QPoint(x, y), picture});
            x += size.width() + kBadgeGap;
            rowHeight = std::max(rowHeight, size.height());
        }
        y += rowHeight;
    }

    y += kLineGap;
    l.people = QRect(left, y, content.width(), QFontMetrics(smallFont()).height());
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added.
    l.height = l.people.bottom() + 1 - content.top();
    return l;
}

int AdminTaskCardDelegate::recordHeight(const AdminTaskRow &task, int width) const
{
    // The rectangle may have no height, since layoutFor() reads only its left, top and width.
    return layoutFor(task, QRect(0, 0, width, 0), 1.0).height;
}

void AdminTaskCardDelegate::paintRecord(QPainter &painter, const QRect &content,
                                        const AdminTaskRow &task) const
{
    const Layout l = layoutFor(task, content, pixelRatio(painter));
    drawElided(painter, l.title, titleFont(), AppTheme::textColor(AppTheme::TextRole::tileTitle),
               task.title);
    if (!l.status.isNull()) {
        painter.drawPixmap(l.statusAt, l.status);
    }
    for (const auto &[at, picture] : l.badges) {
        painter.drawPixmap(at, picture);
    }
    drawElided(painter, l.people, smallFont(),
               AppTheme::textColor(AppTheme::TextRole::tileSubtitle),
               task_text::people(task, m_view));
}
