#include "features/admin/platform/admin_finance_pin_screen.h"

#include "data/admin/admin_platform_api.h"
#include "features/admin/platform/platform_form_kit.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>

namespace admin_finance_pin_screen {

FormField *pinField(FormFrame *form, const char *key, const QString &label)
{
    FormField *field = form->addField(QLatin1String(key), label);
    platform_form_kit::markSecret(field);
    platform_form_kit::markNumeric(field);
    // A seventh character is not taken; no counter under the field.
    field->input()->setMaxLength(AdminFinancePinScreen::kMaxLength);
    return field;
}

} // namespace admin_finance_pin_screen

AdminFinancePinScreen::AdminFinancePinScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Finance PIN"), parent)
{
    namespace kit = platform_form_kit;
    using admin_finance_pin_screen::pinField;
    setObjectName(QStringLiteral("adminFinancePin"));
    QLabel *intro = labels::styled(
        QStringLiteral("The 6-digit PIN unlocks Finance on the web and in the app. Only a "
                       "super admin can change it."),
        { 14, QFont::Normal, ThemeColors::secondary });
    intro->setObjectName(QStringLiteral("pinIntro"));

    m_form = kit::newForm(QStringLiteral("Save PIN"));
    m_current = pinField(
        m_form, "current_pin", QStringLiteral("Current PIN (leave blank if none is set)"));
    m_pin = pinField(m_form, "pin", QStringLiteral("New PIN"));
    m_repeat = pinField(m_form, "pin_confirmation", QStringLiteral("Repeat the new PIN"));
    m_form->submitOnEnter(m_repeat);
    m_form->setOnSubmit([this] { save(); });
    setBody(kit::column({ intro, m_form }));
}

AdminFinancePinScreen::~AdminFinancePinScreen() = default;

void AdminFinancePinScreen::save()
{
    const FinancePinForm typed {
        .current = m_current->text(), .pin = m_pin->text(), .repeat = m_repeat->text()
    };
    platform_form_kit::formAction(this, m_form)
        .closePage()
        .send([api = &providers().read(adminPlatformApiProvider), typed] {
            return platform_form_kit::said(api->saveFinancePin(typed));
        });
}
