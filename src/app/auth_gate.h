#pragma once

#include "core/providers/provider_element.h"

#include <QStackedWidget>

/// The first page: a spinner while the saved sign-in is settled, then the shell or the
/// sign-in screen, by the sign-in status alone.
class AuthGate : public QStackedWidget
{
    Q_OBJECT

public:
    explicit AuthGate(QWidget *parent = nullptr);

private:
    void showStatus();

    ProviderSubscription m_status;
    QWidget *m_page = nullptr;
};
