#pragma once

#include <QList>
#include <QString>
#include <functional>

class FormField;

/// One check of a form field: `holds` on the field's text, else `message` under the field.
struct FieldRule
{
    std::function<bool(const QString &text)> holds;
    QString message;
};

namespace form_rules {

// The forms check e-mail addresses in two ways: the sign-in form and the forms that follow it
// let the server judge anything with an "@"; the registration, which creates the address on
// the server, asks for its whole shape first.

/// True when the text, as typed, holds an "@".
[[nodiscard]] bool hasAtSign(const QString &text);
/// True when the text, without blanks around it, is one "@" with text before it, no blanks, and
/// a dot after it with text on both sides.
[[nodiscard]] bool isWellFormedEmail(const QString &text);
/// True when the text, without blanks around it, is six digits 0 to 9 (an e-mailed code).
[[nodiscard]] bool isSixDigitCode(const QString &text);

/// Holds for a text that is not empty once blanks around it are removed.
[[nodiscard]] FieldRule filled(const QString &message);
/// Holds for any text but the empty one (blanks count as content).
[[nodiscard]] FieldRule notEmpty(const QString &message);
/// Holds for a text of at least `length` characters as typed.
[[nodiscard]] FieldRule minLength(int length, const QString &message);
/// Holds while the text equals the current text of `other`, exactly.
[[nodiscard]] FieldRule sameAs(const FormField *other, const QString &message);
/// Holds when `check` holds for the text.
[[nodiscard]] FieldRule check(bool (*check)(const QString &), const QString &message);

} // namespace form_rules
