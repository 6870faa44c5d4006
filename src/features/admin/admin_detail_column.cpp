/*
 * Stacks the parts of one record's page in a single vertical layout. Calls that add a part append
 * to the end of it, so the order of the calls is the order on screen; nothing here moves a part
 * later, and foot buttons therefore have to be added last. Facts, status lines and loose widgets
 * reach the column inside a card, and the widgets passed in are given a parent on the way.
 */
#include "features/admin/admin_detail_column.h"

#include "features/admin/admin_row.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace admin_detail_column {

// Between neighbouring parts. A spacer adds to it rather than replacing it, so a section label
// stands 8 + 12 = 20 below the part before it.
constexpr int kSpacing = 8;
/// Above a section label and above the foot, on top of the column's spacing.
constexpr int kGap = 12;

} // namespace admin_detail_column

AdminDetailColumn::AdminDetailColumn(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(admin_detail_column::kSpacing);
}

QuibTitle *AdminDetailColumn::addTitle(const QString &text, QWidget *badge)
{
    auto *title = new QuibTitle(text);
    // Without a badge the title goes straight into the column; only a badge needs the extra line
    // widget.
    if (!badge) {
        title->setParent(this);
        m_layout->addWidget(title);
        return title;
    }
    auto *line = new QWidget(this);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    title->setParent(line);
    badge->setParent(line);
    // The stretch of 1 hands the title the free width, which pushes the badge to the end at its
    // own size.
    row->addWidget(title, 1);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    m_layout->addWidget(line);
    return title;
}

QuibCard *AdminDetailColumn::addFacts(const QList<AdminFact> &facts)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const AdminFact &fact : facts) {
        // Tests whether a value is present, not whether it has text: an empty string still gets
        // its row, and only an absent value without a view is skipped. If all facts are skipped,
        // the card is still added, with no rows.
        if (fact.value || fact.view) {
            column->addWidget(new AdminRow(fact.label, fact.value.value_or(QString()), fact.view));
        }
    }
    return addCard(rows);
}

QuibSectionLabel *AdminDetailColumn::addSection(const QString &label)
{
    m_layout->addSpacing(admin_detail_column::kGap);
    auto *section = new QuibSectionLabel(label, this);
    m_layout->addWidget(section);
    return section;
}

QuibCard *AdminDetailColumn::addStatusLine(const QString &text, const QString &status)
{
    // Both widgets are made without a parent; the overload below adopts them.
    return addStatusLine(labels::styled(text, { 14, QFont::Medium, ThemeColors::onSurface }),
        new QuibStatusBadge(status));
}

QuibCard *AdminDetailColumn::addStatusLine(QWidget *start, QWidget *badge)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    start->setParent(line);
    badge->setParent(line);
    row->addWidget(start, 1);
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // Margins of 16 at the sides but 12 above and below, where addCard() passes 16.
    auto *card = new QuibCard(line, QMargins(16, 12, 16, 12), {}, false, this);
    m_layout->addWidget(card);
    return card;
}

QuibCard *AdminDetailColumn::addCard(QWidget *child)
{
    auto *card = new QuibCard(child, 16, {}, false, this);
    m_layout->addWidget(card);
    return card;
}

QWidget *AdminDetailColumn::titleLine(const QString &title, QWidget *badge)
{
    // Has no parent yet, so the caller must place it, for instance at the top of a card's content.
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(labels::bold(title, AppTheme::TextRole::titleSmall), 1);
    if (badge) {
        row->addWidget(badge, 0, Qt::AlignTop);
    }
    return line;
}

void AdminDetailColumn::addWidget(QWidget *widget)
{
    widget->setParent(this);
    m_layout->addWidget(widget);
}

QuibButton *AdminDetailColumn::addFootButton(const QString &label, const QString &icon,
    std::function<void()> onPressed, QuibVariant variant, bool busy)
{
    // Only the first button adds the gap: it stands 20 below the record, and further ones just the
    // usual 8 below each other.
    if (!m_hasFoot) {
        m_hasFoot = true;
        m_layout->addSpacing(admin_detail_column::kGap);
    }
    auto *button = new QuibButton(label, std::move(onPressed), variant, icon, busy, true, this);
    m_layout->addWidget(button);
    return button;
}
