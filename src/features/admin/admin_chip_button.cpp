#include "features/admin/admin_chip_button.h"

#include "core/action_runner.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"

#include <QPointer>

AdminChipButton::AdminChipButton(Setup setup, std::function<void(const AdminFilterKey &)> onPicked,
                                 QWidget *parent)
    : QPushButton(parent), m_setup(std::move(setup)), m_onPicked(std::move(onPicked))
{
    setObjectName(m_setup.sheet.name + QStringLiteral("Chip"));
    setProperty("role", QStringLiteral("chip"));
    setCheckable(m_setup.marksChoice);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    if (!m_setup.icon.isEmpty()) {
        setIcon(Icons::icon(m_setup.icon, ThemeColors::chipIcon, 18));
    }
    // The look follows the key in force, not the click.
    connect(this, &QPushButton::clicked, this, [this] {
        showCurrent();
        pick();
    });
    showCurrent();
}

void AdminChipButton::setCurrent(const AdminFilterKey &key)
{
    m_current = key;
    showCurrent();
}

void AdminChipButton::setOptions(AdminFilterOptions options)
{
    m_setup.sheet.options = std::move(options);
    showCurrent();
}

void AdminChipButton::showCurrent()
{
    const bool none = !m_current || m_current->isEmpty();
    QString label = none && !m_setup.noneLabel.isEmpty() ? m_setup.noneLabel
                                                         : m_current.value_or(QString());
    for (const auto &[key, text] : m_setup.sheet.options) {
        if (key == m_current && !(none && !m_setup.noneLabel.isEmpty())) {
            label = text;
            break;
        }
    }
    setText(label);
    if (m_setup.marksChoice) {
        setChecked(!none);
    }
}

void AdminChipButton::pick()
{
    QPointer<AdminChipButton> self(this);
    const AdminOptionSheet sheet = m_setup.sheet;
    const AdminFilterKey current = m_current;
    actions::run(this, [self, sheet, current]() -> QCoro::Task<> {
        const std::optional<AdminFilterKey> picked =
                co_await pickAdminOption(self, sheet, current);
        if (self && picked && self->m_onPicked) {
            self->m_onPicked(*picked);
        }
    });
}
