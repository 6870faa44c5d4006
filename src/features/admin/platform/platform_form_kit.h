#pragma once

// What the platform settings screens share: how a form of theirs looks and reports, how a
// field is marked secret or numeric, and the words shown after the server accepted a request.

#include "core/action_runner.h"
#include "widgets/form_rules.h"

#include <QList>
#include <QString>

class FormField;
class FormFrame;
class QWidget;
struct ServerMessage;

namespace platform_form_kit {

/// The line under a write-only field while the server holds a value for it.
inline const QString kKeepSecret = QStringLiteral("Saved. Leave blank to keep it.");

/// A form with the busy submit button `submitLabel`; a refusal shows as a notice of the
/// first field message, else the reply's message.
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

/// The server's "message" of an accepted request, else "Saved.".
[[nodiscard]] QString savedText(const ServerMessage &reply);
/// Shows `text` as a notice while `owner` is still there.
void tell(QWidget *owner, const QString &text);
/// Runner options for an action outside a form: busy through `setBusy`, a refusal shown as
/// a notice of the first field message, else the reply's message.
[[nodiscard]] actions::Options noticeOptions(QWidget *owner, std::function<void(bool)> setBusy);

} // namespace platform_form_kit
