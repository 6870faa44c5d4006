#pragma once

#include "core/api_exception.h"
#include "features/admin/admin_common.h"
#include "features/admin/open_then_refresh.h"
#include "widgets/prompts/notice.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

/// One admin action, the same in every console: it asks (nothing, a yes/no, a text or a
/// sheet), runs busy, sends, shows what the server said, then refreshes or closes its page.
/// A refusal (an ApiException) shows its message and opens the prompt again holding what was
/// typed. The action needs only its page alive, never the card it started from: capture the
/// record's id in the send, not the card.
///
///     AdminAction(this)
///             .reason(QStringLiteral("Disapprove"), QStringLiteral("Disapprove order"), prompt)
///             .busy([this](bool busy) { setRejecting(busy); })
///             .refresh({adminOrderProvider(id), adminOrdersProvider})
///             .sendText([repository, id](QString reason) -> QCoro::Task<QString> {
///                 co_await repository.rejectOrder(id, reason);
///                 co_return QStringLiteral("Order disapproved.");
///             });
class AdminAction
{
public:
    /// The send of an action that asks nothing or only yes/no: ends with the text to show
    /// (the server's "message"); an empty text shows the action's notice().
    using Send = std::function<QCoro::Task<QString>()>;
    /// The send of an action that asks for a text (a reason, a note, a number).
    using SendText = std::function<QCoro::Task<QString>(QString)>;
    /// Opens a sheet over the page, holding `previous` when it is asked again after a
    /// refusal; nothing when dismissed.
    template <typename A>
    using Sheet
        = std::function<QCoro::Task<std::optional<A>>(QWidget *page, std::optional<A> previous)>;

    /// `page` is the screen that owns the action: its notices show there and the action ends
    /// quietly once it is gone.
    explicit AdminAction(QWidget *page);

    /// Asks yes or no first.
    AdminAction &confirm(AdminConfirm confirm);
    /// Asks for a reason in the admin sheet first (see promptReason()).
    AdminAction &reason(QString confirmLabel, QString title, ReasonPrompt prompt = {});
    /// Asks `question` first.
    AdminAction &text(prompts::TextQuestion question);

    /// Marks what started the action busy while it sends; called only while the page exists.
    AdminAction &busy(std::function<void(bool)> setBusy);
    /// Shown after a send that gave no text; "Done." unless set.
    AdminAction &notice(QString text);
    /// Loaded again after a send the server took, whatever became of the page.
    AdminAction &refresh(std::vector<Invalidation> invalidations);
    /// The page's own reload after a send the server took; runs only while the page exists.
    AdminAction &reload(std::function<void()> reload);
    /// Takes the page off the navigator after a send the server took (with the result true);
    /// its notice then shows on the page beneath.
    AdminAction &closePage();
    /// Replaces the notice of a refusal (field errors under their fields); the prompt, if
    /// any, still opens again.
    AdminAction &onRefusal(std::function<void(const ApiException &)> handler);

    /// Asks what was set (nothing, or yes/no), then sends.
    void send(Send send) const;
    /// Asks the text or reason that was set, then sends the answer.
    void sendText(SendText send) const;
    /// Asks through `sheet` (again, holding the last answer, after each refusal), then sends
    /// the answer.
    template <typename A>
    void sendAnswer(Sheet<A> sheet, std::function<QCoro::Task<QString>(A)> send) const;

private:
    /// Sends once, busy, and ends with the text to show. A refusal clears busy and leaves
    /// through the task, as does any other failure.
    QCoro::Task<QString> sendBusy(Send send) const;
    /// Runs `work` for the page through the action runner.
    void start(std::function<QCoro::Task<>()> work) const;
    /// After a send the server took: the notice, the refresh, the reload or the close.
    void finish(const QString &said) const;
    /// What a refusal shows (empty when onRefusal() took it).
    [[nodiscard]] QString refusalText(const ApiException &error) const;
    /// Whether the page can still ask again.
    [[nodiscard]] bool pageShown() const;

    QPointer<QWidget> m_page;
    /// The container the page was made in; the refresh reaches it only while it lives.
    QPointer<ProviderContainer> m_container;
    std::optional<AdminConfirm> m_confirm;
    std::optional<prompts::TextQuestion> m_question;
    std::function<void(bool)> m_setBusy;
    QString m_notice = QStringLiteral("Done.");
    std::vector<Invalidation> m_refresh;
    std::function<void()> m_reload;
    bool m_closesPage = false;
    std::function<void(const ApiException &)> m_onRefusal;
};

template <typename A>
void AdminAction::sendAnswer(Sheet<A> sheet, std::function<QCoro::Task<QString>(A)> send) const
{
    const AdminAction action = *this;
    start([action, sheet = std::move(sheet), send = std::move(send)]() -> QCoro::Task<> {
        std::optional<A> previous;
        QString refusal;
        while (action.pageShown()) {
            // Tasks start at once: the refusal shows over the sheet just opened, not beneath.
            QCoro::Task<std::optional<A>> asking = sheet(action.m_page, previous);
            if (!refusal.isEmpty()) {
                showNotice(action.m_page, refusal);
            }
            const std::optional<A> answer = co_await std::move(asking);
            if (!answer || !action.m_page) {
                co_return;
            }
            previous = answer;
            bool refused = false;
            QString said;
            try {
                // Named: g++ 12 destroys a temporary inside a co_await twice.
                Send once = [send, value = *answer] { return send(value); };
                said = co_await action.sendBusy(std::move(once));
            } catch (const ApiException &error) {
                refused = true;
                refusal = action.refusalText(error);
            }
            if (!refused) {
                action.finish(said);
                co_return;
            }
        }
    });
}
