/*
 * Fills a dropdown, maps its entries to values and keeps stored values that no entry offers.
 * FormChoice passes hold() on to holdValue(), which adds a marked extra entry when needed, and
 * reads the current value straight from the box. Changes made by code stay silent, because the
 * callback hangs on the box's activated signal.
 */
#include "widgets/forms/form_choice.h"

#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace form_choice {

namespace {

// Marks the entry that shows a stored value the entries lack.
constexpr int kExtraRole = Qt::UserRole + 1;

class UnfocusedWheelFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true alone would stop the box from changing; the event is also ignored so that
        // it travels on to the parent.
        if (event->type() == QEvent::Wheel && !static_cast<QWidget *>(watched)->hasFocus()) {
            event->ignore(); // the scrolling page around it takes it
            return true;
        }
        return false;
    }
};

} // namespace

void holdValue(QComboBox *box, const QVariant &value, const QString &label, int position)
{
    // Counts down because removing an entry shifts those after it; counting up would skip the next
    // one.
    for (int index = box->count() - 1; index >= 0; --index) {
        if (isExtra(box, index)) {
            box->removeItem(index);
        }
    }
    const int found = box->findData(value);
    if (found >= 0) {
        box->setCurrentIndex(found);
        return;
    }
    // Kept within the list: position 9 among 3 entries appends at 3.
    const int at = std::clamp(position, 0, int(box->count()));
    box->insertItem(at, label, value);
    box->setItemData(at, true, kExtraRole);
    box->setCurrentIndex(at);
}

bool isExtra(const QComboBox *box, int index)
{
    return box->itemData(index, kExtraRole).toBool();
}

void leaveWheelToPage(QComboBox *box)
{
    static const char *const kLeft = "wheelLeftToPage";
    if (box->property(kLeft).toBool()) {
        return;
    }
    // Remembered on the box itself, so a second call does not install a second filter.
    box->setProperty(kLeft, true);
    // Not focused by the wheel either, or the first turn would take the focus and the value.
    box->setFocusPolicy(Qt::StrongFocus);
    box->installEventFilter(new UnfocusedWheelFilter(box));
}

} // namespace form_choice

FormChoice::FormChoice(const QString &caption, QWidget *parent)
    : QWidget(parent)
    , m_caption(new QLabel(caption, this))
    , m_box(new QComboBox(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_caption->setTextFormat(Qt::PlainText);
    quib::styleText(m_caption, 13, QFont::Medium, ThemeColors::body);
    m_caption->setBuddy(m_box);
    layout->addWidget(m_caption);
    if (caption.isEmpty()) {
        m_caption->hide(); // a caption of its own stands above it
    } else {
        layout->addSpacing(6);
    }
    m_box->setAccessibleName(caption);
    form_choice::leaveWheelToPage(m_box);
    layout->addWidget(m_box);
    // Only the user's picks are reported, not the entries the form selects itself.
    connect(m_box, &QComboBox::activated, this, [this](int index) {
        // The callback may be unset, as it is until setOnChosen() is called.
        if (m_onChosen) {
            m_onChosen(m_box->itemData(index));
        }
    });
}

void FormChoice::setEntries(const QString &none, const Entries &entries)
{
    // Extra entries from an earlier hold() go too, so a stored value must be held again
    // afterwards.
    m_box->clear();
    m_hasNone = !none.isEmpty();
    if (m_hasNone) {
        m_box->addItem(none, QVariant());
    }
    for (const auto &[label, value] : entries) {
        m_box->addItem(label, value);
    }
    m_box->setCurrentIndex(m_box->count() > 0 ? 0 : -1);
}

void FormChoice::select(const QVariant &value)
{
    const int found = value.isValid() ? m_box->findData(value) : -1;
    // An unknown or invalid value falls back to the first entry, which is none if there is one; -1
    // is for an empty box.
    m_box->setCurrentIndex(found >= 0 ? found : (m_box->count() > 0 ? 0 : -1));
}

void FormChoice::hold(const QVariant &value, const QString &label)
{
    if (!value.isValid()) {
        select(value);
        return;
    }
    // Position 1 keeps none on top; without it the extra entry comes first.
    form_choice::holdValue(m_box, value, label, m_hasNone ? 1 : 0);
}

QVariant FormChoice::value() const
{
    return m_box->currentData();
}

void FormChoice::setOnChosen(std::function<void(const QVariant &)> onChosen)
{
    m_onChosen = std::move(onChosen);
}
