/*
 * Describes the admin prompts as question values and awaits them through the shared prompt
 * functions. The text prompts all start from sheetQuestion(), which fixes the sheet shape and the
 * least height of three lines; each then sets only what differs. The functions that return a
 * question open nothing themselves.
 */
#include "features/admin/admin_common.h"

#include <QPointer>

namespace admin_common {

prompts::TextQuestion sheetQuestion(QString title, QString hint, int maxLines, QString confirmLabel,
    QuibVariant variant, bool required)
{
    return { .title = std::move(title),
        .hint = std::move(hint),
        .multiLine = true,
        .minLines = 3,
        .maxLines = maxLines,
        .confirmLabel = std::move(confirmLabel),
        .variant = variant,
        .required = required,
        .shape = prompts::Shape::sheet };
}

prompts::TextQuestion reasonQuestion(
    QString title, QString hint, QString confirmLabel, qsizetype least)
{
    prompts::TextQuestion question = sheetQuestion(
        std::move(title), std::move(hint), 5, std::move(confirmLabel), QuibVariant::danger, true);
    // The size counts UTF-16 units: with `least` 3, "ab" is refused and "abc" accepted. `least` is
    // captured by value because the question outlives this call.
    question.accepts = [least](const QString &reason) { return reason.size() >= least; };
    return question;
}

} // namespace admin_common

QCoro::Task<bool> confirmAdminAction(
    QWidget *context, QString confirmLabel, QString message, QString title, QuibVariant variant)
{
    // Named: g++ 12 destroys a braced temporary inside a co_await twice.
    prompts::Question question { .title = title,
        .message = message,
        .confirmLabel = confirmLabel,
        .variant = variant == QuibVariant::danger ? QuibVariant::danger : QuibVariant::success,
        .shape = prompts::Shape::sheet };
    co_return co_await prompts::confirm(context, std::move(question));
}

QCoro::Task<std::optional<QString>> promptReason(
    QWidget *context, QString confirmLabel, QString title, ReasonPrompt prompt)
{
    // Danger stays danger and any other variant becomes primary, so success turns into primary
    // here, while confirmAdminAction() turns primary into success.
    prompts::TextQuestion question
        = admin_common::sheetQuestion(title, prompt.hint, 5, confirmLabel,
            prompt.variant == QuibVariant::danger ? QuibVariant::danger : QuibVariant::primary,
            prompt.required);
    co_return co_await prompts::askText(context, std::move(question));
}

prompts::TextQuestion paymentInstructionsQuestion(QString initial)
{
    prompts::TextQuestion question = admin_common::sheetQuestion(
        QStringLiteral("Edit payment instructions"), QStringLiteral("Shown to the customer"), 6,
        QStringLiteral("Save"), QuibVariant::primary, false);
    question.initial = std::move(initial);
    // Clearing the field is a valid edit here, so the question is not required and an empty text
    // still counts as an answer.
    question.sendsEmpty = true;
    return question;
}

QCoro::Task<std::optional<QString>> promptAdminText(QWidget *context, QString initial)
{
    prompts::TextQuestion question = paymentInstructionsQuestion(std::move(initial));
    co_return co_await prompts::askText(context, std::move(question));
}
