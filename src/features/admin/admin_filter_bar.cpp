/*
 * Lays chips out in a strip that scrolls sideways or wraps, and builds a bar of filter buttons on
 * top of it. The bar's m_options and m_chips run in parallel: a chip's index is the index of its
 * key and label, and relabel(), showSelected() and the click handler count on that. A click only
 * reports the key to the caller, whose choice comes back through setSelected(). The hooks for
 * counts and visibility are stored, so that new options are labelled and shown by the same rules.
 */
#include "features/admin/admin_filter_bar.h"

#include "widgets/pages/flow_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace admin_filter_bar {

constexpr int kChipGap = 8;
// In the unwrapped strip of height 44, the 6 above and 6 below leave 32 for a chip.
const QMargins kStripMargins(16, 6, 16, 6);

} // namespace admin_filter_bar

AdminChipStrip::AdminChipStrip(QWidget *parent)
    : QScrollArea(parent)
{
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area itself is no stop for the keyboard; the chips take the focus.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    // Creates m_row, which addChip() uses unchecked, so this has to happen before a chip is added.
    layChips();
}

void AdminChipStrip::addChip(QWidget *chip)
{
    // Lets eventFilter() see the chip's focus and wheel events before the chip does.
    chip->installEventFilter(this);
    m_stripChips.append(chip);
    if (auto *row = qobject_cast<QHBoxLayout *>(m_row)) {
        // With three chips and the stretch, count() is 4 and the new chip goes in at 3.
        row->insertWidget(row->count() - 1, chip); // before the stretch
    } else {
        m_row->addWidget(chip);
    }
    updateGeometry();
}

void AdminChipStrip::removeChip(QWidget *chip)
{
    m_stripChips.removeOne(chip);
    // This ends the layout's hold on the chip but not its parentage: it remains a child of the
    // strip, which is why setOptions() hides and deletes it.
    m_row->removeWidget(chip);
    chip->removeEventFilter(this);
    updateGeometry();
}

AdminFilterBar::AdminFilterBar(AdminFilterOptions options, AdminFilterKey selected,
    std::function<void(const AdminFilterKey &)> onSelected, QWidget *parent)
    : AdminChipStrip(parent)
    , m_options(std::move(options))
    , m_selected(std::move(selected))
    , m_onSelected(std::move(onSelected))
{
    setObjectName(QStringLiteral("adminFilterBar"));
    for (qsizetype i = 0; i < m_options.size(); ++i) {
        m_chips.append(makeChip(i));
        addChip(m_chips.constLast());
    }
    showSelected();
}

QAbstractButton *AdminFilterBar::makeChip(qsizetype index)
{
    auto *chip = new QPushButton(m_options[index].second);
    chip->setProperty("role", QStringLiteral("chip"));
    chip->setCheckable(true);
    // In a dialog, an auto-default button could be pressed by Enter typed elsewhere.
    chip->setAutoDefault(false);
    chip->setFocusPolicy(Qt::StrongFocus);
    chip->setCursor(Qt::PointingHandCursor);
    // Captures the index, not the key, because setOptions() reuses a chip for whatever option then
    // stands at its place.
    connect(chip, &QPushButton::clicked, this, [this, index] {
        // The chip shows the caller's choice, not its own toggling.
        showSelected();
        // A chip taken out by setOptions() lives on until its deferred deletion, and its index may
        // then lie past the shorter list.
        if (m_onSelected && index < m_options.size()) {
            // A copy: the choice may give the bar new options.
            const AdminFilterKey key = m_options[index].first;
            m_onSelected(key);
        }
    });
    return chip;
}

// Builds a new strip from m_stripChips for the current wrapping and side margins. The chips must
// join the new layout, and so get the new strip as parent, before setWidget() deletes the old
// strip with the children it still has.
void AdminChipStrip::layChips()
{
    using namespace admin_filter_bar;
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    if (m_wrapping) {
        m_row = new FlowLayout(kChipGap, strip);
    } else {
        auto *row = new QHBoxLayout(strip);
        row->setSpacing(kChipGap);
        m_row = row;
    }
    QMargins margins = kStripMargins;
    if (m_flush) {
        margins.setLeft(0);
        margins.setRight(0);
    }
    m_row->setContentsMargins(margins);
    for (QWidget *chip : std::as_const(m_stripChips)) {
        m_row->addWidget(chip);
    }
    if (auto *row = qobject_cast<QHBoxLayout *>(m_row)) {
        row->addStretch(1);
    }
    setWidget(strip); // the chips moved over; the old strip goes
    // Repeated because setWidget() turns the background fill on.
    strip->setAutoFillBackground(false);
}

void AdminFilterBar::setOptions(AdminFilterOptions options)
{
    if (options == m_options) {
        return;
    }
    m_options = std::move(options);
    // Chips are matched to options by position: going from five options to three drops the last
    // two chips, and going from three to five makes chips 3 and 4 below.
    while (m_chips.size() > m_options.size()) {
        // Not deleted at once: its own click may be what changed the options.
        QAbstractButton *chip = m_chips.takeLast();
        removeChip(chip);
        chip->hide();
        chip->deleteLater();
    }
    for (qsizetype i = m_chips.size(); i < m_options.size(); ++i) {
        QAbstractButton *chip = makeChip(i);
        m_chips.append(chip);
        addChip(chip);
    }
    // The chips kept may now stand for other keys, so their text, visibility and checked state are
    // all worked out again.
    relabel();
    showSelected();
    updateGeometry();
}

void AdminFilterBar::setSelected(const AdminFilterKey &selected)
{
    m_selected = selected;
    showSelected();
}

void AdminFilterBar::showSelected()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // If no option has the selected key, no chip is checked.
        m_chips[i]->setChecked(m_options[i].first == m_selected);
    }
}

void AdminFilterBar::showCounts(CountOf countOf, AdminCountForm form)
{
    m_countOf = std::move(countOf);
    m_form = form;
    relabel();
}

void AdminFilterBar::showChipsWhere(ShowsChip rule)
{
    m_shows = std::move(rule);
    relabel();
}

void AdminFilterBar::relabel()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const auto &[key, label] = m_options[i];
        const QString text = countedLabel(label, m_countOf ? m_countOf(key) : std::nullopt, m_form);
        if (m_chips[i]->text() != text) {
            m_chips[i]->setText(text);
        }
        // A hidden chip keeps its place in the list, so the indexes still match the options.
        m_chips[i]->setVisible(!m_shows || m_shows(key));
    }
    updateGeometry();
}

QString AdminFilterBar::countedLabel(
    const QString &label, std::optional<qint64> count, AdminCountForm form)
{
    // Only an absent count drops the number; a count of zero reads "All 0".
    if (!count) {
        return label;
    }
    const QString number = QString::number(*count);
    if (form == AdminCountForm::bracketed) {
        return label + QStringLiteral(" (") + number + u')';
    }
    return label + u' ' + number;
}

void AdminChipStrip::setWrapping(bool wrapping)
{
    if (wrapping == m_wrapping) {
        return;
    }
    m_wrapping = wrapping;
    if (wrapping) {
        // setFixedHeight() had set both the minimum and the maximum, so both are released before
        // the height can follow the width.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    } else {
        setFixedHeight(kHeight);
        setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    }
    // The two modes use different layout classes, so the row is rebuilt rather than adjusted.
    layChips();
    updateGeometry();
}

void AdminChipStrip::setFlush(bool flush)
{
    if (flush != m_flush) {
        m_flush = flush;
        layChips();
        updateGeometry();
    }
}

bool AdminChipStrip::hasHeightForWidth() const
{
    return m_wrapping;
}

int AdminChipStrip::heightForWidth(int width) const
{
    return m_wrapping ? m_row->heightForWidth(width) : kHeight;
}

QSize AdminChipStrip::sizeHint() const
{
    if (!m_wrapping) {
        return QScrollArea::sizeHint();
    }
    const int width = this->width() > 0 ? this->width() : QScrollArea::sizeHint().width();
    return { width, heightForWidth(width) };
}

QSize AdminChipStrip::minimumSizeHint() const
{
    // The minimum is the full wrapped height, so a parent layout does not squeeze the lower rows
    // out of view; the width is taken as at least 1 for a strip not yet sized.
    return m_wrapping ? QSize(0, heightForWidth(std::max(width(), 1)))
                      : QScrollArea::minimumSizeHint();
}

bool AdminChipStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (m_wrapping) {
        return QScrollArea::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // A chip reached with the keyboard scrolls into view.
        if (auto *chip = qobject_cast<QWidget *>(watched)) {
            // Leaves 16 beside the chip, the same as the strip's default side margin.
            ensureWidgetVisible(chip, 16, 0);
        }
    } else if (event->type() == QEvent::Wheel) {
        // The row scrolls sideways with an ordinary mouse wheel too.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint delta = wheel->angleDelta();
        // A sideways delta wins over a vertical one. Turning the wheel down gives a negative
        // delta, so -120 moves the row 120 further right; the scroll bar, though never shown,
        // keeps the value within its range.
        horizontalScrollBar()->setValue(
            horizontalScrollBar()->value() - (delta.x() != 0 ? delta.x() : delta.y()));
        // Ends the event here, so the chip does not handle it as well.
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
