/*
 * Builds the small widgets that sit above or in place of a learning list: a search field, the
 * padded box that holds it, a note pinned to the top, and a row of exclusive chips. The free
 * functions hand back new widgets for the caller to place. ChoiceChips keeps its state in a button
 * group whose ids are the label positions, so the callback, selected() and chip() all speak of the
 * same index.
 */
#include "features/learning/learning_filters.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace learning_filters {

QLineEdit *searchField(const QString &hint, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QStringLiteral("searchField"));
    field->setPlaceholderText(hint);
    field->setAccessibleName(hint);
    field->setClearButtonEnabled(true);
    field->addAction(
        Icons::icon(u"search", ThemeColors::secondary, 20), QLineEdit::LeadingPosition);
    field->setInputMethodHints(Qt::ImhNoPredictiveText);
    return field;
}

// The layout reparents both widgets to the box, so a field made without a parent is owned from
// here on.
QWidget *header(QLineEdit *search, QWidget *filters)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("listFilters"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 4);
    column->setSpacing(10);
    column->addWidget(search);
    if (filters) {
        column->addWidget(filters);
    }
    return box;
}

QWidget *topAligned(QWidget *note)
{
    auto *area = new QWidget;
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(note);
    // The stretch takes the height left over, which keeps the note at its natural height.
    layout->addStretch(1);
    return area;
}

} // namespace learning_filters

ChoiceChips::ChoiceChips(
    const QStringList &labels, int selected, std::function<void(int)> choose, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("choiceChips"));
    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    m_group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto *chip = new QPushButton(labels[i], row);
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        // An index outside the labels, such as -1, leaves the row with no chip checked.
        chip->setChecked(i == selected);
        chip->setCursor(Qt::PointingHandCursor);
        // The id is the label's position; without it the group would number the buttons itself and
        // the callback would not get an index.
        m_group->addButton(chip, i);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    // Clicked, not toggled: choosing the selected chip again is a choice too.
    connect(m_group, &QButtonGroup::idClicked, this, std::move(choose));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(row);
    // setWidget() makes the row fill itself; the page's colour is to show through.
    row->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The height leaves room for the horizontal bar even while it is hidden, so chips 32 high with
    // a bar of 14 give 46 and the bar never covers them.
    setFixedHeight(row->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
}

// Gives -1 while no chip is checked.
int ChoiceChips::selected() const
{
    return m_group->checkedId();
}

// Gives null for an index that has no chip.
QAbstractButton *ChoiceChips::chip(int index) const
{
    return m_group->button(index);
}
