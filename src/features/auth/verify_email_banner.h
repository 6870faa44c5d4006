#pragma once

#include "core/providers/provider_container.h"

#include <QWidget>
#include <optional>

class QLabel;

/// The dashboard's reminder for a member whose e-mail is not verified yet; "Enter code" opens a
/// sheet that takes the e-mailed code or asks for a new one. It follows the signed-in user and
/// takes no space while there is nothing to verify.
class VerifyEmailBanner : public QWidget
{
    Q_OBJECT

public:
    explicit VerifyEmailBanner(QWidget *parent = nullptr);
    ~VerifyEmailBanner() override;

    /// Opens the verification sheet over the window.
    void openSheet();

private:
    /// `email` of a signed-in, unverified user; nothing otherwise.
    void showFor(const std::optional<QString> &email);

    QLabel *m_text = nullptr;
    ProviderSubscription m_user;
};
