#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

/// The password-reset flow: a dialog asking for the account's e-mail (starting with `email`),
/// then the server's answer as a notice on `caller` while it exists. Ends when the flow has
/// ended; failures other than ApiException reach the caller.
QCoro::Task<> runForgotPassword(QWidget *caller, QString email);
