/*
 * Builds the inputs of an admin form: a captioned field, a drop-down of words, a switch row and a
 * date button, plus helpers that set up secret and numeric text fields. The drop-down, the switch
 * and the date button keep two ways of changing apart. A setter called by the form updates what is
 * shown and reports nothing, while a choice by the user runs a handler that calls `onChanged` or
 * emits changed(). The form can therefore write a stored value back without setting off its own
 * callback.
 */
#include "features/admin/admin_form_fields.h"

#include "core/action_runner.h"
#include "core/date_time.h"
#include "core/format.h"
#include "data/admin/admin_platform_repository.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_rules.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/labels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace admin_form_fields {

// The caption of every admin form field, the same as a text field's.
constexpr labels::Look kCaption { 13, QFont::Medium, ThemeColors::body };
constexpr labels::Look kHelp { 12, QFont::Normal, ThemeColors::hint };

} // namespace admin_form_fields

LabeledInput::LabeledInput(
    const QString &label, QWidget *field, const QString &help, QWidget *parent)
    : QWidget(parent)
    , m_caption(labels::styled(label, admin_form_fields::kCaption, this))
    , m_field(field)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setBuddy(field);
    column->addWidget(m_caption);
    column->addSpacing(6);
    field->setParent(this);
    // A name the caller already gave for screen readers wins; otherwise the caption serves, as the
    // field itself does not know it.
    if (field->accessibleName().isEmpty()) {
        field->setAccessibleName(label);
    }
    column->addWidget(field);
    if (!help.isEmpty()) {
        m_help = labels::styled(help, admin_form_fields::kHelp, this);
        m_help->setObjectName(QStringLiteral("help"));
        column->addSpacing(4);
        column->addWidget(m_help);
    }
}

StatusDropdown::StatusDropdown(const QString &value, std::function<void(const QString &)> onChanged,
    QStringList options, QWidget *parent)
    : QComboBox(parent)
    , m_options(std::move(options))
    , m_onChanged(std::move(onChanged))
{
    Q_ASSERT_X(!m_options.isEmpty(), "StatusDropdown", "options must not be empty");
    form_choice::leaveWheelToPage(this);
    // Also fills the list, which is still empty here, so setLabel() finds the entries in place.
    setValue(value);
    // User choices only: setValue() reports nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_onChanged && index >= 0) {
            m_onChanged(itemData(index).toString());
        }
    });
}

void StatusDropdown::setLabel(const QString &word, const QString &label)
{
    // Kept even when no entry has the word yet: a value that setValue() adds later gets its label
    // through shownAs(). An entry already there has its text fixed and is renamed below.
    m_labels.insert(word, label);
    if (const int index = findData(word); index >= 0) {
        setItemText(index, label);
    }
}

void StatusDropdown::setValue(const QString &value)
{
    const QSignalBlocker quiet(this);
    // The options go in once, with the label as text and the word as data, so "draft" reads
    // "Draft" while value() still gives "draft".
    if (count() == 0) {
        for (const QString &option : std::as_const(m_options)) {
            addItem(shownAs(option), option);
        }
    }
    form_choice::holdValue(this, value, shownAs(value), 0);
}

QString StatusDropdown::shownAs(const QString &word) const
{
    const auto label = m_labels.constFind(word);
    return label == m_labels.constEnd() ? labelFor(word) : *label;
}

QString StatusDropdown::value() const
{
    return currentData().toString();
}

QString StatusDropdown::labelFor(const QString &word)
{
    if (word.isEmpty()) {
        return QStringLiteral("—");
    }
    return word.left(1).toUpper() + word.mid(1);
}

FeaturedSwitch::FeaturedSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent)
    : FeaturedSwitch(QStringLiteral("Featured"), QStringLiteral("Highlight on the site"), value,
        std::move(onChanged), parent)
{
    m_toggle->setObjectName(QStringLiteral("featured"));
}

FeaturedSwitch::FeaturedSwitch(const QString &title, const QString &subtitle, bool value,
    std::function<void(bool)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_toggle(new QCheckBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(title, { 14, QFont::Medium, ThemeColors::onSurface }, this));
    if (!subtitle.isEmpty()) {
        texts->addWidget(
            labels::styled(subtitle, { 12, QFont::Normal, ThemeColors::secondary }, this));
    }
    row->addLayout(texts, 1);
    m_toggle->setProperty("variant", QStringLiteral("switch"));
    m_toggle->setAccessibleName(title);
    m_toggle->setChecked(value);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
    // clicked() comes from the mouse, the keyboard and click(), but not from setChecked(), so
    // setValue() does not reach `onChanged`.
    connect(m_toggle, &QCheckBox::clicked, this, [onChanged = std::move(onChanged)](bool on) {
        if (onChanged) {
            onChanged(on);
        }
    });
}

void FeaturedSwitch::setValue(bool value)
{
    m_toggle->setChecked(value);
}

bool FeaturedSwitch::value() const
{
    return m_toggle->isChecked();
}

void FeaturedSwitch::mousePressEvent(QMouseEvent *event)
{
    // Taken, so the release comes here too: the whole row is the switch's target.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void FeaturedSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row cancels the press. click() flips the switch and emits clicked(),
    // the same path as a click on the switch itself.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_toggle->click();
    }
}

AdminDateButton::AdminDateButton(
    AdminDateBounds bounds, StartRule start, AdminDateLook look, QWidget *parent)
    : QWidget(parent)
    , m_bounds(bounds)
    , m_start(std::move(start))
    , m_look(std::move(look))
    , m_button(new QuibButton(
          {}, [this] { pick(); }, QuibVariant::secondary, QStringLiteral("calendar_today")))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_button->setObjectName(QStringLiteral("dateButton"));
    row->addWidget(m_button);
    setFocusProxy(m_button);
    if (!m_look.clearTip.isEmpty()) {
        m_clear = new QToolButton(this);
        m_clear->setObjectName(QStringLiteral("clearDate"));
        m_clear->setIcon(Icons::icon(u"close", ThemeColors::secondary, 20));
        m_clear->setAutoRaise(true);
        m_clear->setToolTip(m_look.clearTip);
        m_clear->setAccessibleName(m_look.clearTip);
        connect(m_clear, &QToolButton::clicked, this, &AdminDateButton::clear);
        row->addWidget(m_clear);
    }
    row->addStretch(1);
    showDay();
}

// Leaves at most one of m_day and m_unread set. A text that reads as a date becomes the day, one
// such as "soon" is kept as unread, and blanks alone set neither, so sent() then gives nothing.
// The trimming serves the test only; an unread text keeps its spaces.
void AdminDateButton::setStored(const std::optional<QString> &text)
{
    m_day = text ? readIsoDate(*text) : std::nullopt;
    m_unread = text && !m_day && !text->trimmed().isEmpty() ? text : std::nullopt;
    showDay();
}

void AdminDateButton::setDay(const std::optional<QDate> &day)
{
    m_day = day;
    // Without this, removing the day later would bring the old unreadable text back into sent().
    m_unread.reset();
    showDay();
}

std::optional<QString> AdminDateButton::sent() const
{
    return m_day ? std::optional(format::serverDate(*m_day)) : m_unread;
}

void AdminDateButton::pick()
{
    const QDate today = QDate::currentDate();
    // The day held comes first, then the start rule, then today. An unread text is no day, so the
    // picker opens as for an empty field.
    const QDate initial = m_day ? *m_day : (m_start ? m_start(today) : today);
    // The widget can be destroyed while the picker is open, so the coroutine holds a guarded
    // pointer and tests it after the wait.
    QPointer<AdminDateButton> self(this);
    actions::run(this, [self, initial, bounds = m_bounds]() -> QCoro::Task<> {
        const std::optional<QDate> picked
            = co_await pickAdminDate(self, initial, bounds.first, bounds.last);
        if (self && picked) {
            self->setDay(picked);
            Q_EMIT self->changed();
        }
    });
}

// Emits changed() on every call, also when the field was already empty.
void AdminDateButton::clear()
{
    setDay(std::nullopt);
    Q_EMIT changed();
}

void AdminDateButton::showDay()
{
    if (m_day) {
        m_button->setText(m_look.prefix + format::date(*m_day, m_look.pattern));
    } else if (m_unread) {
        m_button->setText(m_look.prefix + *m_unread);
    } else {
        m_button->setText(m_look.none);
    }
    if (m_clear) {
        m_clear->setVisible(m_day || m_unread);
    }
}

namespace admin_fields {

void markSecret(FormField *field, bool withEye)
{
    field->setSecret(withEye);
    // Replaces the whole set of hints, where markNumeric() adds to it. A field that needs both is
    // marked secret first, or the numeric hint is lost.
    field->input()->setInputMethodHints(
        Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
}

void markNumeric(FormField *field)
{
    field->input()->setInputMethodHints(field->input()->inputMethodHints() | Qt::ImhPreferNumbers);
}

FieldRule wholeNumberRule()
{
    return { &admin_platform::blankOrWhole, QStringLiteral("Enter a whole number.") };
}

void secretKept(FormField *field, const QString &sent, bool sentOne)
{
    if (!sentOne) {
        return;
    }
    field->setHelp(kKeepSecret);
    // The user may have typed on during the save: with "abc" sent and "abcd" in the field now, the
    // text stays.
    if (field->text() == sent) {
        field->setText(QString());
    }
}

} // namespace admin_fields
