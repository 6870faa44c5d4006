/*
 * Builds the editor's questions and puts the shared prompt behind them, with refusals worded by
 * formErrorText(). askAndMake() is layered on askAndSend(): it wraps a function that yields an id
 * into one that yields nothing, and carries the id out beside the prompt's own answer.
 */
#include "features/research/research_prompts.h"

#include "core/api_exception.h"

#include <memory>

namespace research_prompts {

prompts::TextQuestion line(QString title, QString initial, QString label)
{
    return { .title = std::move(title),
        .initial = std::move(initial),
        .label = std::move(label),
        .confirmLabel = QStringLiteral("Save") };
}

prompts::TextQuestion pastedText()
{
    return { .title = QStringLiteral("Paste text"),
        .hint = QStringLiteral("# Chapter title\n\n## Section title\n\nYour text..."),
        .multiLine = true,
        .minLines = 8,
        .maxLines = 14,
        .confirmLabel = QStringLiteral("Import"),
        .sendsAsTyped = true,
        .fieldWidth = 500 };
}

QCoro::Task<std::optional<QString>> askAndSend(
    QWidget *anywhere, prompts::TextQuestion question, std::function<QCoro::Task<>(QString)> send)
{
    // Replaces a refusalText the caller may have set.
    question.refusalText = [](const ApiException &error) { return formErrorText(&error); };
    QCoro::Task<std::optional<QString>> asking
        = prompts::askAndSend(anywhere, std::move(question), std::move(send));
    const std::optional<QString> sent = co_await std::move(asking);
    co_return sent;
}

QCoro::Task<std::optional<qint64>> askAndMake(QWidget *anywhere, prompts::TextQuestion question,
    std::function<QCoro::Task<qint64>(QString)> make)
{
    // Shared by this coroutine and the copies of `send`. It stays empty until `make` succeeds, so
    // a refused try followed by a cancel ends with nothing.
    auto made = std::make_shared<std::optional<qint64>>();
    std::function<QCoro::Task<>(QString)> send = [make, made](QString text) -> QCoro::Task<> {
        QCoro::Task<qint64> making = make(std::move(text));
        *made = co_await std::move(making);
    };
    QCoro::Task<std::optional<QString>> asking
        = research_prompts::askAndSend(anywhere, std::move(question), std::move(send));
    // The text the prompt ends with is dropped, since callers want the id.
    co_await std::move(asking);
    co_return *made;
}

QCoro::Task<bool> confirm(QWidget *anywhere, QString title, QString message)
{
    const prompts::Question question { .title = std::move(title),
        .message = std::move(message),
        .confirmLabel = QStringLiteral("Yes") };
    const bool yes = co_await prompts::confirm(anywhere, question);
    co_return yes;
}

} // namespace research_prompts
