/*
 * Edits who gets the platform's alerts, the SMS account and the thresholds. The constructor places
 * the buttons and waits for the settings; build() then makes the fields and fills them, and save()
 * reads them back by the same keys. The thresholds are the exception: they are kept in
 * m_thresholds and matched by position. sendTest() stands apart from the fields and shares just
 * the form's busy state with the save.
 */
#include "features/admin/platform/admin_alerts_screen.h"

#include "data/admin/admin_platform_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/platform/platform_reply.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_text.h"

namespace admin_alerts_screen {

// build() adds the secret's field under this key and save() finds it again by it, so both have to
// use the same one.
const QString kSecret = QStringLiteral("beem_secret_key");

} // namespace admin_alerts_screen

AdminAlertsScreen::AdminAlertsScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Alerts (email & SMS)"), QStringLiteral("Save"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
{
    setObjectName(QStringLiteral("adminAlerts"));
    placeSubmitInline();
    m_test = addButton(
        QStringLiteral("Send a test alert"), QuibVariant::secondary, [this] { sendTest(); });
    // No refresh: a failed load shows without "Retry", and nothing reloads over typing.
    waitForOptions<AlertSettings>(
        alertSettingsProvider, [this](const AlertSettings &settings) { build(settings); }, false);
    setOnSave([this] { return save(); });
}

AdminAlertsScreen::~AdminAlertsScreen() = default;

FormField *AdminAlertsScreen::field(const QString &key) const
{
    return form().field(key);
}

// Meant to run once: a second run would add every field again and append the thresholds to
// m_thresholds a second time.
void AdminAlertsScreen::build(const AlertSettings &settings)
{
    using namespace admin_fields;
    m_badge = settings.smsConfigured
        ? new QuibBadge(QStringLiteral("SMS ready (Beem)"), QuibAppearance::success)
        : new QuibBadge(QStringLiteral("SMS not set up"), QuibAppearance::warning);
    m_badge->setObjectName(QStringLiteral("smsBadge"));
    addAbove(m_badge);

    addField(QStringLiteral("alert_emails"), QStringLiteral("Emails (comma separated)"))
        ->setText(settings.emails);
    addField(QStringLiteral("alert_phones"), QStringLiteral("Phone numbers (comma separated)"))
        ->setText(settings.phones);
    FormField *apiKey = addField(QStringLiteral("beem_api_key"), QStringLiteral("Beem API key"));
    markSecret(apiKey, true);
    apiKey->setText(settings.beemApiKey);
    // Write-only: never filled; the line tells whether the server holds one.
    FormField *secret = addField(admin_alerts_screen::kSecret, QStringLiteral("Beem secret key"));
    markSecret(secret);
    // The field itself stays empty even when a secret is stored, so this help line is what tells
    // the two cases apart.
    if (settings.hasBeemSecret) {
        secret->setHelp(kKeepSecret);
    }
    addField(QStringLiteral("beem_sender_id"), QStringLiteral("Sender ID"))
        ->setText(settings.beemSenderId);

    addWidget(new QuibSectionLabel(QStringLiteral("When to alert")));
    // Position i ties together the key and label in the table, the loaded value and the entry in
    // m_thresholds.
    for (std::size_t i = 0; i < kAlertThresholds.size(); ++i) {
        FormField *threshold = addField(QLatin1String(kAlertThresholds[i].key),
            QLatin1String(kAlertThresholds[i].label), { wholeNumberRule() });
        markNumeric(threshold);
        // value() gives an empty text when the list is too short: with three loaded values, the
        // field at index 3 starts empty instead of reading past the end.
        threshold->setText(settings.thresholds.value(qsizetype(i)));
        m_thresholds.append(threshold);
    }
}

// Needs the fields that build() makes, as it uses them without a null check.
QCoro::Task<> AdminAlertsScreen::save()
{
    AlertsForm typed { .emails = field(QStringLiteral("alert_emails"))->text(),
        .phones = field(QStringLiteral("alert_phones"))->text(),
        .beemApiKey = field(QStringLiteral("beem_api_key"))->text(),
        .beemSenderId = field(QStringLiteral("beem_sender_id"))->text(),
        .beemSecret = field(admin_alerts_screen::kSecret)->text(),
        .thresholds = {} };
    // The texts go out without their keys, so their order is all that says which threshold is
    // which. It is the order of the table, as build() appended them.
    for (FormField *threshold : std::as_const(m_thresholds)) {
        typed.thresholds.append(threshold->text());
    }
    // The field can go away during the request, just like the page, so it gets a guarded pointer
    // of its own.
    const QPointer<FormField> secret(field(admin_alerts_screen::kSecret));
    // Only a secret with more than blanks goes out.
    const bool sentOne = !typed.beemSecret.trimmed().isEmpty();
    const QPointer<AdminAlertsScreen> self(this);
    AdminPlatformRepository &api = providers().read(adminPlatformApiProvider);
    // Named, never made inside a co_await: g++ 12 destroys such a temporary twice.
    QCoro::Task<QString> request = platform_reply::said(api.saveAlerts(typed));
    // A task can be moved but not copied, hence the move. If the request throws, the notice and
    // the secret's update below are skipped.
    const QString said = co_await std::move(request);
    if (self && secret) {
        showNotice(self, said.isEmpty() ? QStringLiteral("Saved.") : said);
        // Gets the secret as it was sent, not what the field holds now, since the admin may have
        // typed on during the request. A secret of blanks alone, such as three spaces, counts as
        // not sent.
        admin_fields::secretKept(secret, typed.beemSecret, sentOne);
    }
}

void AdminAlertsScreen::sendTest()
{
    FormFrame *frame = &form();
    // testAlert() is given no values, so changes that are typed but not saved take no part in the
    // test.
    AdminAction(this)
        .busy([frame](bool busy) { frame->setBusy(busy); })
        .notice(QStringLiteral("Saved."))
        .send([api = &providers().read(adminPlatformApiProvider)] {
            return platform_reply::said(api->testAlert());
        });
}
