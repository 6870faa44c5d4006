#include "features/admin/admin_form_fields.h"

#include "theme/theme_colors.h"
#include "widgets/labels.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace admin_form_fields {

// The caption of every admin form field, the same as a text field's.
constexpr labels::Look kCaption{13, QFont::Medium, ThemeColors::body};
constexpr labels::Look kHelp{12, QFont::Normal, ThemeColors::hint};

} // namespace admin_form_fields

LabeledInput::LabeledInput(const QString &label, QWidget *field, const QString &help,
                           QWidget *parent)
    : QWidget(parent),
      m_caption(labels::styled(label, admin_form_fields::kCaption, this)),
      m_field(field)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setBuddy(field);
    column->addWidget(m_caption);
    column->addSpacing(6);
    field->setParent(this);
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

StatusDropdown::StatusDropdown(const QString &value,
                               std::function<void(const QString &)> onChanged,
                               QStringList options, QWidget *parent)
    : QComboBox(parent), m_options(std::move(options)), m_onChanged(std::move(onChanged))
{
    Q_ASSERT_X(!m_options.isEmpty(), "StatusDropdown", "options must not be empty");
    setValue(value);
    // User choices only: setValue() reports nothing.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_onChanged && index >= 0) {
            m_onChanged(itemData(index).toString());
        }
    });
}

void StatusDropdown::setValue(const QString &value)
{
    const bool known = m_options.contains(value);
    const bool extraShown = count() > m_options.size();
    if (count() == 0 || extraShown != !known || (extraShown && itemData(0) != value)) {
        const QSignalBlocker quiet(this);
        clear();
        if (!known) {
            addItem(labelFor(value), value);
        }
        for (const QString &option : std::as_const(m_options)) {
            addItem(labelFor(option), option);
        }
    }
    setCurrentIndex(findData(value));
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
    : QWidget(parent), m_toggle(new QCheckBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(labels::styled(QStringLiteral("Featured"),
                                    {14, QFont::Medium, ThemeColors::onSurface}, this));
    texts->addWidget(labels::styled(QStringLiteral("Highlight on the site"),
                                    {12, QFont::Normal, ThemeColors::secondary}, this));
    row->addLayout(texts, 1);
    m_toggle->setObjectName(QStringLiteral("featured"));
    m_toggle->setProperty("variant", QStringLiteral("switch"));
    m_toggle->setAccessibleName(QStringLiteral("Featured"));
    m_toggle->setChecked(value);
    row->addWidget(m_toggle, 0, Qt::AlignVCenter);
    setCursor(Qt::PointingHandCursor);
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_toggle->click();
    }
}
