/*
 * Builds the rules that a form evaluates against a field's text, each pairing a predicate with the
 * message for its failure. Plain text checks become rules through check(), while the other
 * builders make their own predicates.
 */
#include "widgets/forms/form_rules.h"

#include "widgets/forms/form_field.h"

#include <QPointer>
#include <QRegularExpression>

namespace form_rules {

bool hasAtSign(const QString &text)
{
    return text.contains(u'@');
}

bool isWellFormedEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return pattern.match(text.trimmed()).hasMatch();
}

bool isSixDigitCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{6}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

FieldRule filled(const QString &message)
{
    return { [](const QString &text) { return !text.trimmed().isEmpty(); }, message };
}

FieldRule notEmpty(const QString &message)
{
    return { [](const QString &text) { return !text.isEmpty(); }, message };
}

FieldRule minLength(int length, const QString &message)
{
    // size() counts UTF-16 units, so an emoji outside the basic plane counts as two.
    return { [length](const QString &text) { return text.size() >= length; }, message };
}

FieldRule sameAs(const FormField *other, const QString &message)
{
    // The other field is read at each check, not when the rule is made. If it has been destroyed,
    // the guarded pointer is null and the rule fails.
    return { [other = QPointer<const FormField>(other)](
                 const QString &text) { return other && text == other->text(); },
        message };
}

FieldRule check(bool (*check)(const QString &), const QString &message)
{
    return { check, message };
}

} // namespace form_rules
