#include "features/admin/platform/admin_mail_settings_screen.h"

#include "data/admin/admin_platform_api.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/platform/platform_form_kit.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"

namespace admin_mail_settings_screen {

const QString kPassword = QStringLiteral("mail_password");

/// A drop-down of `words`, each with its label, holding `value` (an unknown one as an extra
/// first entry, so it goes back unchanged unless another is picked).
StatusDropdown *choice(const QString &value, const QList<std::pair<QString, QString>> &words,
    std::function<void(const QString &)> onChanged)
{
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
    : PageScaffold(QStringLiteral("Email settings"), parent)
{
    setObjectName(QStringLiteral("adminMailSettings"));
    // No refresh: a failed load shows without "Retry", and nothing reloads over typing.
    m_view = watchAsync(this, mailSettingsProvider,
        [this](const MailSettings &settings) { return build(settings); });
    setBody(m_view);
}

AdminMailSettingsScreen::~AdminMailSettingsScreen() = default;

FormField *AdminMailSettingsScreen::field(const QString &key) const
{
    return m_form ? m_form->field(key) : nullptr;
}

QWidget *AdminMailSettingsScreen::build(const MailSettings &settings)
{
    namespace kit = platform_form_kit;
    using admin_mail_settings_screen::choice;
    if (m_body) {
        return m_body;
    }
    m_mailer = settings.mailer;
    m_encryption = settings.encryption;
    m_form = kit::newForm(QStringLiteral("Save"));

    m_mailerBox = choice(m_mailer,
        { { QStringLiteral("smtp"), QStringLiteral("SMTP (real emails)") },
            { QStringLiteral("log"), QStringLiteral("Log only (no emails sent)") } },
        [this](const QString &word) { m_mailer = word.isEmpty() ? QStringLiteral("smtp") : word; });
    m_mailerBox->setObjectName(QStringLiteral("mail_mailer"));
    m_form->addWidget(new LabeledInput(QStringLiteral("Send with"), m_mailerBox));

    m_form->addField(QStringLiteral("mail_host"), QStringLiteral("SMTP host"))
        ->setText(settings.host);
    FormField *port = m_form->addField(QStringLiteral("mail_port"),
        QStringLiteral("Port (e.g. 465 or 587)"), { kit::wholeNumberRule() });
    kit::markNumeric(port);
    port->setText(settings.port);

    m_encryptionBox = choice(m_encryption,
        { { QString(), QStringLiteral("None") }, { QStringLiteral("tls"), QStringLiteral("TLS") },
            { QStringLiteral("ssl"), QStringLiteral("SSL") } },
        [this](const QString &word) { m_encryption = word; });
    m_encryptionBox->setObjectName(QStringLiteral("mail_encryption"));
    m_form->addWidget(new LabeledInput(QStringLiteral("Encryption"), m_encryptionBox));

    m_form->addField(QStringLiteral("mail_username"), QStringLiteral("Username"))
        ->setText(settings.username);
    // Write-only: never filled; the line tells whether the server holds one.
    FormField *password
        = m_form->addField(admin_mail_settings_screen::kPassword, QStringLiteral("Password"));
    kit::markSecret(password);
    if (settings.hasPassword) {
        password->setHelp(kit::kKeepSecret);
    }
    m_form->addField(QStringLiteral("mail_from_address"), QStringLiteral("From address"))
        ->setText(settings.fromAddress);
    m_form->addField(QStringLiteral("mail_from_name"), QStringLiteral("From name"))
        ->setText(settings.fromName);

    m_form->setOnSubmit([this] { save(); });
    m_test = m_form->addButton(
        QStringLiteral("Send me a test email"), QuibVariant::secondary, {}, [this] { sendTest(); });
    m_body = kit::column({ m_form });
    return m_body;
}

void AdminMailSettingsScreen::save()
{
    const MailForm typed { .mailer = m_mailer,
        .encryption = m_encryption,
        .host = field(QStringLiteral("mail_host"))->text(),
        .port = field(QStringLiteral("mail_port"))->text(),
        .username = field(QStringLiteral("mail_username"))->text(),
        .password = field(admin_mail_settings_screen::kPassword)->text(),
        .fromAddress = field(QStringLiteral("mail_from_address"))->text(),
        .fromName = field(QStringLiteral("mail_from_name"))->text() };
    FormField *password = field(admin_mail_settings_screen::kPassword);
    // A password of blanks is a password too.
    const bool sentOne = !typed.password.isEmpty();
    platform_form_kit::formAction(this, m_form)
        .reload([password, sent = typed.password, sentOne] {
            platform_form_kit::secretKept(password, sent, sentOne);
        })
        .send([api = &providers().read(adminPlatformApiProvider), typed] {
            return platform_form_kit::said(api->saveMail(typed));
        });
}

void AdminMailSettingsScreen::sendTest()
{
    platform_form_kit::formAction(this, m_form)
        .send([api = &providers().read(adminPlatformApiProvider)] {
            return platform_form_kit::said(api->testMail());
        });
}
