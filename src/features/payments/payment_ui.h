#pragma once

#include "theme/app_theme.h"

#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

/// Small pieces the payment screens share.
namespace payment_ui {

/// Outside text shown as plain, wrapping text in a text role.
[[nodiscard]] QLabel *label(const QString &text, AppTheme::TextRole role,
                            QWidget *parent = nullptr);
/// The same in bold.
[[nodiscard]] QLabel *boldLabel(const QString &text, AppTheme::TextRole role,
                                QWidget *parent = nullptr);
/// A small caption above a field.
[[nodiscard]] QLabel *caption(const QString &text, QWidget *parent = nullptr);
/// The error text under a field that is not a FormField, hidden while empty.
[[nodiscard]] QLabel *fieldError(QWidget *parent = nullptr);
/// A red-tinted box with rounded corners, hidden while its text is empty.
[[nodiscard]] QLabel *errorBox(QWidget *parent = nullptr);
/// Sets the text of a fieldError() or errorBox() label and shows it only while not empty.
void setShownText(QLabel *label, const QString &text);

/// `content` in a vertical scroll area on the page background, with 16-pixel margins, at most
/// `maxWidth` wide and centred.
[[nodiscard]] QScrollArea *scrollColumn(QWidget *content, int maxWidth = 640);

} // namespace payment_ui
