#pragma once

#include <QString>

class QWidget;

/// The password-reset dialog, starting with `email` in its field.
void showForgotPasswordDialog(QWidget *parent, const QString &email);

/// The registration screen, for the root navigator.
[[nodiscard]] QWidget *makeRegisterScreen();
