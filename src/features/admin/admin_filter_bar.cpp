#include "features/admin/admin_filter_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

AdminFilterBar::AdminFilterBar(AdminFilterOptions options, AdminFilterKey selected,
                               std::function<void(const AdminFilterKey &)> onSelected,
                               QWidget *parent)
    : QScrollArea(parent),
      m_options(std::move(options)),
      m_selected(std::move(selected)),
      m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("adminFilterBar"));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);

    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(8);
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        auto *chip = new QPushButton(m_options[i].second, strip);
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setAutoDefault(false);
        chip->setFocusPolicy(Qt::StrongFocus);
        chip->setCursor(Qt::PointingHandCursor);
        chip->installEventFilter(this);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            // The chip shows the caller's choice, not its own toggling.
            showSelected();
            if (m_onSelected) {
                m_onSelected(m_options[i].first);
            }
        });
        row->addWidget(chip);
        m_chips.append(chip);
    }
    row->addStretch(1);
    setWidget(strip);
    strip->setAutoFillBackground(false);
    showSelected();
}

void AdminFilterBar::setSelected(const AdminFilterKey &selected)
{
    m_selected = selected;
    showSelected();
}

void AdminFilterBar::showSelected()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        m_chips[i]->setChecked(m_options[i].first == m_selected);
    }
}

bool AdminFilterBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // A chip reached with the keyboard scrolls into view.
        if (auto *chip = qobject_cast<QWidget *>(watched)) {
            ensureWidgetVisible(chip, 16, 0);
        }
    } else if (event->type() == QEvent::Wheel) {
        // The row scrolls sideways with an ordinary mouse wheel too.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        - (delta.x() != 0 ? delta.x() : delta.y()));
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
