#pragma once

#include <QString>

class QLabel;
class QWidget;

/// Small pieces the payment forms share.
namespace payment_ui {

/// A small caption above a field.
[[nodiscard]] QLabel *caption(const QString &text, QWidget *parent = nullptr);
/// The error text under a field that is not a FormField, hidden while empty.
[[nodiscard]] QLabel *fieldError(QWidget *parent = nullptr);
/// A red-tinted box with rounded corners, hidden while its text is empty.
[[nodiscard]] QLabel *errorBox(QWidget *parent = nullptr);
/// Sets the text of a fieldError() or errorBox() label and shows it only while not empty.
void setShownText(QLabel *label, const QString &text);

} // namespace payment_ui
