/*
 * Lets an admin edit the server's mail settings and ask for a test mail. The constructor prepares
 * the page and waits for the settings; once they arrive, build adds the inputs and fills them.
 * Text stays in its fields until save reads it by key, while the two drop-downs write each pick
 * into m_mailer and m_encryption. save sends everything in one request and, if the page is still
 * there, shows the outcome and settles the password field.
 */
#include "features/admin/platform/admin_mail_settings_screen.h"

#include "data/admin/admin_platform_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/platform/platform_reply.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"

namespace admin_mail_settings_screen {

const QString kPassword = QStringLiteral("mail_password");

/// A drop-down of `words`, each with its label, holding `value` (an unknown one as an extra
/// first entry, so it goes back unchanged unless another is picked).
StatusDropdown *choice(const QString &value, const QList<std::pair<QString, QString>> &words,
    std::function<void(const QString &)> onChanged)
{
    // The options are the raw words, which the callback receives and save sends on; the labels
    // attached below are for display. For encryption, "tls" is shown as "TLS" and the empty word
    // as "None".
    QStringList options;
    for (const auto &[word, label] : words) {
        options.append(word);
    }
    auto *box = new StatusDropdown(value, std::move(onChanged), options);
    for (const auto &[word, label] : words) {
        box->setLabel(word, label);
    }
    return box;
}

} // namespace admin_mail_settings_screen

AdminMailSettingsScreen::AdminMailSettingsScreen(QWidget *parent)
    : AdminFormScaffold(QStringLiteral("Email settings"), QStringLiteral("Save"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
{
    setObjectName(QStringLiteral("adminMailSettings"));
    placeSubmitInline();
    m_test = addButton(
        QStringLiteral("Send me a test email"), QuibVariant::secondary, [this] { sendTest(); });
    // No refresh: a failed load shows without "Retry", and nothing reloads over typing.
    waitForOptions<MailSettings>(
        mailSettingsProvider, [this](const MailSettings &settings) { build(settings); }, false);
    setOnSave([this] { return save(); });
}

AdminMailSettingsScreen::~AdminMailSettingsScreen() = default;

FormField *AdminMailSettingsScreen::field(const QString &key) const
{
    return form().field(key);
}

void AdminMailSettingsScreen::build(const MailSettings &settings)
{
    using namespace admin_fields;
    using admin_mail_settings_screen::choice;
    // Copied first because choice starts from these members. Without this, saving an untouched
    // page would send their defaults, "smtp" and no encryption, in place of what was loaded.
    m_mailer = settings.mailer;
    m_encryption = settings.encryption;

    // An empty word falls back to "smtp" here. The encryption callback below keeps an empty word
    // as it comes, for there it means "None".
    m_mailerBox = choice(m_mailer,
        { { QStringLiteral("smtp"), QStringLiteral("SMTP (real emails)") },
            { QStringLiteral("log"), QStringLiteral("Log only (no emails sent)") } },
        [this](const QString &word) { m_mailer = word.isEmpty() ? QStringLiteral("smtp") : word; });
    m_mailerBox->setObjectName(QStringLiteral("mail_mailer"));
    addInput(QStringLiteral("Send with"), m_mailerBox);

    addField(QStringLiteral("mail_host"), QStringLiteral("SMTP host"))->setText(settings.host);
    FormField *port = addField(QStringLiteral("mail_port"),
        QStringLiteral("Port (e.g. 465 or 587)"), { wholeNumberRule() });
    markNumeric(port);
    port->setText(settings.port);

    m_encryptionBox = choice(m_encryption,
        { { QString(), QStringLiteral("None") }, { QStringLiteral("tls"), QStringLiteral("TLS") },
            { QStringLiteral("ssl"), QStringLiteral("SSL") } },
        [this](const QString &word) { m_encryption = word; });
    m_encryptionBox->setObjectName(QStringLiteral("mail_encryption"));
    addInput(QStringLiteral("Encryption"), m_encryptionBox);

    addField(QStringLiteral("mail_username"), QStringLiteral("Username"))
        ->setText(settings.username);
    // Write-only: never filled; the line tells whether the server holds one.
    FormField *password
        = addField(admin_mail_settings_screen::kPassword, QStringLiteral("Password"));
    markSecret(password);
    if (settings.hasPassword) {
        password->setHelp(kKeepSecret);
    }
    addField(QStringLiteral("mail_from_address"), QStringLiteral("From address"))
        ->setText(settings.fromAddress);
    addField(QStringLiteral("mail_from_name"), QStringLiteral("From name"))
        ->setText(settings.fromName);
}

QCoro::Task<> AdminMailSettingsScreen::save()
{
    // A snapshot from before the request: the page can change while it is awaited, and the
    // password step afterwards needs the value that was sent. The keys must match those given to
    // addField in build, which has to have run by now.
    const MailForm typed { .mailer = m_mailer,
        .encryption = m_encryption,
        .host = field(QStringLiteral("mail_host"))->text(),
        .port = field(QStringLiteral("mail_port"))->text(),
        .username = field(QStringLiteral("mail_username"))->text(),
        .password = field(admin_mail_settings_screen::kPassword)->text(),
        .fromAddress = field(QStringLiteral("mail_from_address"))->text(),
        .fromName = field(QStringLiteral("mail_from_name"))->text() };
    const QPointer<FormField> password(field(admin_mail_settings_screen::kPassword));
    // A password of blanks is a password too.
    const bool sentOne = !typed.password.isEmpty();
    // The page or the field can be destroyed during the await, so both are watched and tested
    // again before use. A refusal is thrown out of the await, which skips the notice and the
    // password step.
    const QPointer<AdminMailSettingsScreen> self(this);
    AdminPlatformRepository &api = providers().read(adminPlatformApiProvider);
    // Named, never made inside a co_await: g++ 12 destroys such a temporary twice.
    QCoro::Task<QString> request = platform_reply::said(api.saveMail(typed));
    const QString said = co_await std::move(request);
    if (self && password) {
        showNotice(self, said.isEmpty() ? QStringLiteral("Saved.") : said);
        admin_fields::secretKept(password, typed.password, sentOne);
    }
}

void AdminMailSettingsScreen::sendTest()
{
    // testMail takes no form values, so anything typed but not yet saved is not part of this
    // request.
    FormFrame *frame = &form();
    AdminAction(this)
        .busy([frame](bool busy) { frame->setBusy(busy); })
        .notice(QStringLiteral("Saved."))
        .send([api = &providers().read(adminPlatformApiProvider)] {
            return platform_reply::said(api->testMail());
        });
}
