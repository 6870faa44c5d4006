/*
 * Lists the destinations that have no place in the bottom bar, grouped under headings, and closes
 * the sheet with the chosen one. moreSheetGroups() sorts table positions into groups, and the
 * constructor turns each group into a card of rows. A clicked row hands its table position to the
 * sheet as the result, which HomeShell writes to shellIndexProvider.
 */
#include "features/shell/more_sheet.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kRowHeight = 52;
constexpr int kMoreIconSize = 24;

/// One entry: its icon and label, a tick when selected, a chevron otherwise.
class MoreRow : public QAbstractButton
{
public:
    MoreRow(const Destination &entry, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(entry.icon)
        , m_selected(selected)
    {
        setText(entry.label);
        setAccessibleName(entry.label);
        // Built from the label, so a row's object name changes with its text.
        setObjectName(QStringLiteral("moreRow:") + entry.label);
        setProperty("selected", selected);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
        setFixedHeight(kRowHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        // Pressed is tested first because a pressed row is usually also hovered, and the stronger
        // tint should win.
        if (isDown()) {
            painter.fillRect(rect(), ThemeColors::withOpacity(ThemeColors::onSurface, 0.10));
        } else if (underMouse() || hasFocus()) {
            painter.fillRect(rect(), ThemeColors::withOpacity(ThemeColors::onSurface, 0.05));
        }

        // Centred vertically: (52 - 24) / 2 puts the top at 14.
        QRect icon(16, (height() - kMoreIconSize) / 2, kMoreIconSize, kMoreIconSize);
        Icons::icon(m_icon, ThemeColors::tileIcon, kMoreIconSize).paint(&painter, icon);

        const QString trailingName
            = m_selected ? QStringLiteral("check") : QStringLiteral("chevron_right");
        const QColor trailingColor = m_selected ? ThemeColors::primary : ThemeColors::hint;
        QRect trailing(width() - 16 - kMoreIconSize, icon.top(), kMoreIconSize, kMoreIconSize);
        Icons::icon(trailingName, trailingColor, kMoreIconSize).paint(&painter, trailing);

        painter.setFont(AppTheme::textFont(AppTheme::TextRole::tileTitle));
        painter.setPen(AppTheme::textColor(AppTheme::TextRole::tileTitle));
        // QRect::right() is the last pixel inside, hence 17 and 33 for gaps of 16 on both sides.
        // In a row 400 wide the icon ends at 39 and the trailing icon starts at 360, so the text
        // starts at 56 and is 288 wide, ending at 343.
        const QRect text(icon.right() + 17, 0, trailing.left() - icon.right() - 33, height());
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(this->text(), Qt::ElideRight, text.width()));
    }

private:
    QString m_icon;
    bool m_selected;
};

} // namespace

QList<MoreGroup> moreSheetGroups(const QList<Destination> &table)
{
    // Groups keep the order in which the table first names them. Each stores positions in the full
    // table, not a count within the group, so a pick can be used as the shell index directly. In
    // the admin table "Operations" gets 11 and 13, because 9, 10 and 12 are primary.
    QList<MoreGroup> groups;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const Destination &entry = table.at(i);
        if (entry.primary) {
            continue;
        }
        const QString name = entry.group.isEmpty() ? QStringLiteral("Menu") : entry.group;
        auto group = std::find_if(
            groups.begin(), groups.end(), [&name](const MoreGroup &g) { return g.name == name; });
        if (group == groups.end()) {
            groups.append({ name, {} });
            // append() may move the list's storage, so the old iterator is replaced by one to the
            // new last group.
            group = groups.end() - 1;
        }
        group->positions.append(int(i));
    }
    return groups;
}

MoreSheet::MoreSheet(const QList<Destination> &table, int selected, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(0);
    bool first = true;
    for (const MoreGroup &group : moreSheetGroups(table)) {
        // The gap goes between groups only, not above the first.
        if (!first) {
            layout->addSpacing(16);
        }
        first = false;
        auto *heading = new QuibSectionLabel(group.name, this);
        heading->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(heading);
        layout->addSpacing(8);

        auto *rows = new QWidget;
        auto *rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(0);
        for (const int position : group.positions) {
            auto *row = new MoreRow(table.at(position), position == selected, rows);
            // The row is sender and context alike, so the connection ends with it. The position is
            // captured by value, as the loop variable is gone by the time of the click.
            connect(row, &QAbstractButton::clicked, row,
                [row, position] { BottomSheet::closeSheetOf(row, position); });
            rowsLayout->addWidget(row);
        }
        layout->addWidget(new QuibCard(rows, 0, {}, true, this));
    }
}
