/*
 * Sets or changes the Finance PIN with three fields that addPinField() makes alike. Nothing has to
 * load first, so the constructor builds the whole form. save() sends all three texts as typed, the
 * repeat included, without comparing them here, and closes the page with the reply.
 */
#include "features/admin/platform/admin_finance_pin_screen.h"

#include "data/admin/admin_platform_repository.h"
#include "features/admin/platform/platform_reply.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QLabel>
#include <QLineEdit>

AdminFinancePinScreen::AdminFinancePinScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Finance PIN"), QStringLiteral("Save PIN"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
{
    setObjectName(QStringLiteral("adminFinancePin"));
    placeSubmitInline();
    QLabel *intro = labels::styled(
        QStringLiteral("The 6-digit PIN unlocks Finance on the web and in the app. Only a "
                       "super admin can change it."),
        { 14, QFont::Normal, ThemeColors::secondary });
    intro->setObjectName(QStringLiteral("pinIntro"));
    addAbove(intro);

    m_current
        = addPinField("current_pin", QStringLiteral("Current PIN (leave blank if none is set)"));
    m_pin = addPinField("pin", QStringLiteral("New PIN"));
    m_repeat = addPinField("pin_confirmation", QStringLiteral("Repeat the new PIN"));
    // The repeat is the last field, so Enter there submits the form.
    form().submitOnEnter(m_repeat);
    setOnSave([this] { return save(); });
}

AdminFinancePinScreen::~AdminFinancePinScreen() = default;

// The key is read as Latin-1, so it has to be plain ASCII or Latin-1 text.
FormField *AdminFinancePinScreen::addPinField(const char *key, const QString &label)
{
    FormField *field = addField(QLatin1String(key), label);
    admin_fields::markSecret(field);
    admin_fields::markNumeric(field);
    // A seventh character is not taken; no counter under the field.
    field->input()->setMaxLength(kMaxLength);
    return field;
}

QCoro::Task<> AdminFinancePinScreen::save()
{
    // Copied before the request, because the page and its fields may be gone when it returns.
    const FinancePinForm typed {
        .current = m_current->text(), .pin = m_pin->text(), .repeat = m_repeat->text()
    };
    const QPointer<AdminFinancePinScreen> self(this);
    AdminPlatformRepository &api = providers().read(adminPlatformApiProvider);
    // Named, never made inside a co_await: g++ 12 destroys such a temporary twice.
    QCoro::Task<QString> request = platform_reply::said(api.saveFinancePin(typed));
    // If the request throws, closeWith() is not reached.
    const QString said = co_await std::move(request);
    // The reply's own text is shown when there is one; an empty reply gives "Saved." The pointer
    // may be null here if the page was closed during the request.
    closeWith(self, said.isEmpty() ? QStringLiteral("Saved.") : said, true);
}
