#pragma once

// What the platform settings screens share: how a form of theirs looks and reports, how a
// field is marked secret or numeric, and how a request's outcome reads.

#include "features/admin/admin_action.h"
#include "widgets/forms/form_rules.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class FormField;
class FormFrame;
class QWidget;
struct ServerMessage;

namespace platform_form_kit {

/// The line under a write-only field while the server holds a value for it.
inline const QString kKeepSecret = QStringLiteral("Saved. Leave blank to keep it.");

/// A form with the busy submit button `submitLabel`.
[[nodiscard]] FormFrame *newForm(const QString &submitLabel);
/// `widgets` one below the other in the page's scrolling column.
[[nodiscard]] QWidget *column(const QList<QWidget *> &widgets);

/// Hides the typed characters (with an eye to show them when `withEye`); no text help that
/// would change what is typed.
void markSecret(FormField *field, bool withEye = false);
/// Offers a numeric keyboard; typed characters are not filtered.
void markNumeric(FormField *field);
/// A number field may be blank or hold a whole number.
[[nodiscard]] FieldRule wholeNumberRule();

/// An action of `form` on `page`: the form busy while it sends, "Saved." unless the server
/// says more.
[[nodiscard]] AdminAction formAction(QWidget *page, FormFrame *form);
/// After a save the server took: a write-only value sent (`sentOne`) is kept there now, so the
/// line under `field` says so, and the field, while it still holds `sent`, is emptied (showing
/// it would only invite a second send).
void secretKept(FormField *field, const QString &sent, bool sentOne);

/// What the admin action shows for `request`: the server's "message", else nothing (the
/// action's notice, "Saved." on these screens). A refusal leaves named by its first field
/// message, as these screens word every refusal.
[[nodiscard]] QCoro::Task<QString> said(QCoro::Task<ServerMessage> request);

} // namespace platform_form_kit
