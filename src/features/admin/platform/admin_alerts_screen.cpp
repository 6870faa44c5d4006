#include "features/admin/platform/admin_alerts_screen.h"

#include "data/admin/admin_platform_api.h"
#include "features/admin/platform/platform_form_kit.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_text.h"

namespace admin_alerts_screen {

const QString kSecret = QStringLiteral("beem_secret_key");

} // namespace admin_alerts_screen

AdminAlertsScreen::AdminAlertsScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Alerts (email & SMS)"), parent)
{
    setObjectName(QStringLiteral("adminAlerts"));
    // No refresh: a failed load shows without "Retry", and nothing reloads over typing.
    m_view = watchAsync(this, alertSettingsProvider,
        [this](const AlertSettings &settings) { return build(settings); });
    setBody(m_view);
}

AdminAlertsScreen::~AdminAlertsScreen() = default;

FormField *AdminAlertsScreen::field(const QString &key) const
{
    return m_form ? m_form->field(key) : nullptr;
}

QWidget *AdminAlertsScreen::build(const AlertSettings &settings)
{
    namespace kit = platform_form_kit;
    if (m_body) {
        return m_body;
    }
    m_badge = settings.smsConfigured
        ? new QuibBadge(QStringLiteral("SMS ready (Beem)"), QuibAppearance::success)
        : new QuibBadge(QStringLiteral("SMS not set up"), QuibAppearance::warning);
    m_badge->setObjectName(QStringLiteral("smsBadge"));

    m_form = kit::newForm(QStringLiteral("Save"));
    m_form->addField(QStringLiteral("alert_emails"), QStringLiteral("Emails (comma separated)"))
        ->setText(settings.emails);
    m_form
        ->addField(
            QStringLiteral("alert_phones"), QStringLiteral("Phone numbers (comma separated)"))
        ->setText(settings.phones);
    FormField *apiKey
        = m_form->addField(QStringLiteral("beem_api_key"), QStringLiteral("Beem API key"));
    kit::markSecret(apiKey, true);
    apiKey->setText(settings.beemApiKey);
    // Write-only: never filled; the line tells whether the server holds one.
    FormField *secret
        = m_form->addField(admin_alerts_screen::kSecret, QStringLiteral("Beem secret key"));
    kit::markSecret(secret);
    if (settings.hasBeemSecret) {
        secret->setHelp(kit::kKeepSecret);
    }
    m_form->addField(QStringLiteral("beem_sender_id"), QStringLiteral("Sender ID"))
        ->setText(settings.beemSenderId);

    m_form->addWidget(new QuibSectionLabel(QStringLiteral("When to alert")));
    for (std::size_t i = 0; i < kAlertThresholds.size(); ++i) {
        FormField *threshold = m_form->addField(QLatin1String(kAlertThresholds[i].key),
            QLatin1String(kAlertThresholds[i].label), { kit::wholeNumberRule() });
        kit::markNumeric(threshold);
        threshold->setText(settings.thresholds.value(qsizetype(i)));
        m_thresholds.append(threshold);
    }
    m_form->setOnSubmit([this] { save(); });
    m_test = m_form->addButton(
        QStringLiteral("Send a test alert"), QuibVariant::secondary, {}, [this] { sendTest(); });

    m_body = kit::column({ m_badge, m_form });
    return m_body;
}

void AdminAlertsScreen::save()
{
    AlertsForm typed { .emails = field(QStringLiteral("alert_emails"))->text(),
        .phones = field(QStringLiteral("alert_phones"))->text(),
        .beemApiKey = field(QStringLiteral("beem_api_key"))->text(),
        .beemSenderId = field(QStringLiteral("beem_sender_id"))->text(),
        .beemSecret = field(admin_alerts_screen::kSecret)->text(),
        .thresholds = {} };
    for (FormField *threshold : std::as_const(m_thresholds)) {
        typed.thresholds.append(threshold->text());
    }
    FormField *secret = field(admin_alerts_screen::kSecret);
    // Only a secret with more than blanks goes out.
    const bool sentOne = !typed.beemSecret.trimmed().isEmpty();
    platform_form_kit::formAction(this, m_form)
        .reload([secret, sent = typed.beemSecret, sentOne] {
            platform_form_kit::secretKept(secret, sent, sentOne);
        })
        .send([api = &providers().read(adminPlatformApiProvider), typed] {
            return platform_form_kit::said(api->saveAlerts(typed));
        });
}

void AdminAlertsScreen::sendTest()
{
    platform_form_kit::formAction(this, m_form)
        .send([api = &providers().read(adminPlatformApiProvider)] {
            return platform_form_kit::said(api->testAlert());
        });
}
