#pragma once

#include "widgets/pages/page_scaffold.h"

class AsyncValueViewBase;
class FormField;
class FormFrame;
class QuibButton;
class StatusDropdown;
struct MailSettings;

/// "Email settings": whether the server sends mail through SMTP or only logs it, the SMTP
/// server and account, and the sender, with a test mail. Filled once from the load; every
/// field stays on screen whichever way of sending is chosen.
class AdminMailSettingsScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminMailSettingsScreen(QWidget *parent = nullptr);
    ~AdminMailSettingsScreen() override;

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null until the settings have loaded.
    [[nodiscard]] FormFrame *form() const { return m_form; }
    [[nodiscard]] StatusDropdown *mailerChoice() const { return m_mailerBox; }
    [[nodiscard]] StatusDropdown *encryptionChoice() const { return m_encryptionBox; }
    [[nodiscard]] QuibButton *testButton() const { return m_test; }
    /// By JSON key ("mail_port", "mail_password"...); null before the load.
    [[nodiscard]] FormField *field(const QString &key) const;

private:
    QWidget *build(const MailSettings &settings);
    void save();
    void sendTest();

    AsyncValueViewBase *m_view;
    QWidget *m_body = nullptr;
    FormFrame *m_form = nullptr;
    StatusDropdown *m_mailerBox = nullptr;
    StatusDropdown *m_encryptionBox = nullptr;
    QuibButton *m_test = nullptr;
    QString m_mailer = QStringLiteral("smtp");
    QString m_encryption;
};
