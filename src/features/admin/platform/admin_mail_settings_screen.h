#pragma once

#include "features/admin/admin_form_scaffold.h"

class FormField;
class QuibButton;
class StatusDropdown;
struct MailSettings;

/// "Email settings": whether the server sends mail through SMTP or only logs it, the SMTP
/// server and account, and the sender, with a test mail. Filled once from the load; every
/// field stays on screen whichever way of sending is chosen.
class AdminMailSettingsScreen : public AdminFormScaffold
{
    Q_OBJECT

public:
    explicit AdminMailSettingsScreen(QWidget *parent = nullptr);
    ~AdminMailSettingsScreen() override;

    /// Null until the settings have loaded.
    [[nodiscard]] StatusDropdown *mailerChoice() const { return m_mailerBox; }
    [[nodiscard]] StatusDropdown *encryptionChoice() const { return m_encryptionBox; }
    [[nodiscard]] QuibButton *testButton() const { return m_test; }
    /// By JSON key ("mail_port", "mail_password"...); null before the load.
    [[nodiscard]] FormField *field(const QString &key) const;

private:
    void build(const MailSettings &settings);
    QCoro::Task<> save();
    void sendTest();

    StatusDropdown *m_mailerBox = nullptr;
    StatusDropdown *m_encryptionBox = nullptr;
    QuibButton *m_test = nullptr;
    QString m_mailer = QStringLiteral("smtp");
    QString m_encryption;
};
