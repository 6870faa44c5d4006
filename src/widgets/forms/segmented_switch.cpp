/*
 * Draws a row of checkable buttons as one control and reports the value of the segment that
 * becomes checked. An exclusive button group keeps at most one segment checked, and the group's
 * ids double as indexes into m_segments, which leads from a button to its value. value() reads the
 * group directly, so no separate record of the choice can drift from it.
 */
#include "widgets/forms/segmented_switch.h"

#include "theme/theme_colors.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace segmented_switch {

/// The look of one segment: only the outer ends are round, and neighbours share a border.
QString styleFor(bool first, bool last)
{
    const QString left = first ? QStringLiteral("8px") : QStringLiteral("0");
    const QString right = last ? QStringLiteral("8px") : QStringLiteral("0");
    // Of three segments, the first has all borders and round left corners, the middle one drops
    // its left border and is square, and the last drops its left border and has round right
    // corners. Dropping it keeps the shared edge one pixel wide.
    return QStringLiteral(
        "QPushButton { border: 1px solid %1; %2 padding: 7px 14px; background: %3; color: %4;"
        " font-weight: 600; border-top-left-radius: %5; border-bottom-left-radius: %5;"
        " border-top-right-radius: %6; border-bottom-right-radius: %6; }"
        " QPushButton:checked { background: %7; color: %8; }")
        .arg(ThemeColors::outline.name(), first ? QString() : QStringLiteral("border-left: none;"),
            ThemeColors::background.name(), ThemeColors::onSurface.name(), left, right,
            ThemeColors::chipSelected.name(), ThemeColors::navSelected.name());
}

} // namespace segmented_switch

SegmentedSwitch::SegmentedSwitch(const Segments &segments, const QString &chosen, QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < segments.size(); ++i) {
        const auto &[label, value] = segments.at(i);
        auto *button = new QPushButton(label);
        button->setCheckable(true);
        // Set before the signal is connected, so the initial choice is not reported. If no value
        // matches, no segment starts checked.
        button->setChecked(value == chosen);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(segmented_switch::styleFor(i == 0, i == segments.size() - 1));
        // The id must equal the position in m_segments, which is appended in the same order.
        m_group->addButton(button, i);
        row->addWidget(button, 1);
        m_segments.append({ button, value });
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // A change toggles two buttons, one off and one on; only the one switched on is reported.
        // Checking a segment from code reports it too.
        if (checked && m_onChosen && id >= 0 && id < m_segments.size()) {
            m_onChosen(m_segments.at(id).second);
        }
    });
}

QString SegmentedSwitch::value() const
{
    const int id = m_group->checkedId();
    // checkedId() is -1 while nothing is checked, which gives an empty string.
    return id >= 0 && id < m_segments.size() ? m_segments.at(id).second : QString();
}

QPushButton *SegmentedSwitch::segment(const QString &value) const
{
    for (const auto &[button, held] : m_segments) {
        if (held == value) {
            return button;
        }
    }
    return nullptr;
}

void SegmentedSwitch::setOnChosen(std::function<void(const QString &)> onChosen)
{
    m_onChosen = std::move(onChosen);
}
