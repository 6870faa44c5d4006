/*
 * Runs an admin's request from question to result: ask, send while marked busy, then refresh the
 * lists and tell the outcome. The setters only store options and return the object for chaining;
 * nothing happens until send() or sendText(). Both copy the whole action into the coroutine, so
 * the builder may be a temporary that is gone before the answer comes. The page may close during
 * any wait and is tested again before it is used.
 */
#include "features/admin/admin_action.h"

#include "core/action_runner.h"
#include "widgets/pages/navigator.h"

#include <QWidget>

namespace admin_action {

/// The navigator whose page holds `widget`; none for a page shown on its own.
Navigator *navigatorHolding(QWidget *widget)
{
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(up)) {
            return navigator;
        }
    }
    return nullptr;
}

} // namespace admin_action

AdminAction::AdminAction(QWidget *page)
    : m_page(page)
    , m_container(&providers())
{ }

AdminAction &AdminAction::confirm(AdminConfirm confirm)
{
    m_confirm = std::move(confirm);
    return *this;
}

AdminAction &AdminAction::reason(QString confirmLabel, QString title, ReasonPrompt prompt)
{
    // Any variant other than danger is shown as primary.
    m_question = admin_common::sheetQuestion(std::move(title), std::move(prompt.hint), 5,
        std::move(confirmLabel),
        prompt.variant == QuibVariant::danger ? QuibVariant::danger : QuibVariant::primary,
        prompt.required);
    // Not required, an empty reason is still a go-ahead.
    m_question->sendsEmpty = !prompt.required;
    return *this;
}

AdminAction &AdminAction::text(prompts::TextQuestion question)
{
    m_question = std::move(question);
    return *this;
}

AdminAction &AdminAction::busy(std::function<void(bool)> setBusy)
{
    m_setBusy = std::move(setBusy);
    return *this;
}

AdminAction &AdminAction::notice(QString text)
{
    m_notice = std::move(text);
    return *this;
}

AdminAction &AdminAction::refresh(std::vector<Invalidation> invalidations)
{
    m_refresh = std::move(invalidations);
    return *this;
}

AdminAction &AdminAction::reload(std::function<void()> reload)
{
    m_reload = std::move(reload);
    return *this;
}

AdminAction &AdminAction::closePage()
{
    m_closesPage = true;
    return *this;
}

AdminAction &AdminAction::onRefusal(std::function<void(const ApiException &)> handler)
{
    m_onRefusal = std::move(handler);
    return *this;
}

void AdminAction::send(Send send) const
{
    // The coroutine reads its captures from the closure after each wait, so whoever runs it has to
    // keep that closure until the task is done.
    const AdminAction action = *this;
    start([action, send = std::move(send)]() -> QCoro::Task<> {
        if (action.m_confirm) {
            const AdminConfirm &asked = *action.m_confirm;
            bool yes = false;
            if (asked.shape == prompts::Shape::sheet) {
                yes = co_await confirmAdminAction(
                    action.m_page, asked.confirmLabel, asked.message, asked.title, asked.variant);
            } else {
                prompts::Question question { .title = asked.title,
                    .message = asked.message,
                    .confirmLabel = asked.confirmLabel,
                    .variant = asked.variant,
                    .shape = asked.shape };
                yes = co_await prompts::confirm(action.m_page, std::move(question));
            }
            // The page may have closed while the question was open; then nothing is sent, even
            // after a yes.
            if (!yes || !action.m_page) {
                co_return;
            }
        }
        QString said;
        try {
            said = co_await action.sendBusy(send);
        } catch (const ApiException &error) {
            const QString text = action.refusalText(error);
            // An empty text means that the onRefusal handler has dealt with the error, so no
            // notice is added.
            if (!text.isEmpty() && action.m_page) {
                showNotice(action.m_page, text);
            }
            co_return;
        }
        action.finish(said);
    });
}

void AdminAction::sendText(SendText send) const
{
    if (!m_question) {
        // Nothing to ask: the text is empty.
        this->send([send = std::move(send)] { return send(QString()); });
        return;
    }
    AdminAction action = *this;
    prompts::TextQuestion question = *m_question;
    // Set on a copy of the question, so the prompt words a refusal by the same rules as send() and
    // the stored question stays unchanged.
    question.refusalText
        = [action](const ApiException &error) { return action.refusalText(error); };
    start([action, question = std::move(question), send = std::move(send)]() -> QCoro::Task<> {
        // Shared because the answer is written inside sendTyped but read after the prompt has
        // returned.
        auto said = std::make_shared<QString>();
        // Named, not temporaries: g++ 12 destroys a temporary inside a co_await twice.
        std::function<QCoro::Task<>(QString)> sendTyped
            = [action, send, said](QString text) -> QCoro::Task<> {
            Send once = [send, text] { return send(text); };
            *said = co_await action.sendBusy(std::move(once));
        };
        const std::optional<QString> sent
            = co_await prompts::askAndSend(action.m_page, question, std::move(sendTyped));
        // No value means that nothing was sent, so there is nothing to refresh or announce.
        if (sent) {
            action.finish(*said);
        }
    });
}

QCoro::Task<QString> AdminAction::sendBusy(Send send) const
{
    // Local copies live in the coroutine's own frame, so nothing is read through this once the
    // request is waiting.
    const QPointer<QWidget> page = m_page;
    const std::function<void(bool)> setBusy = m_setBusy;
    auto mark = [page, setBusy](bool busy) {
        if (page && setBusy) {
            setBusy(busy);
        }
    };
    mark(true);
    QString said;
    try {
        said = co_await send();
    } catch (...) {
        // Busy is taken back before the error travels on, or the page would stay marked busy after
        // a refusal.
        mark(false);
        throw;
    }
    mark(false);
    co_return said;
}

void AdminAction::start(std::function<QCoro::Task<>()> work) const
{
    if (m_page) {
        actions::run(m_page, std::move(work));
    }
}

void AdminAction::finish(const QString &said) const
{
    // Tied to the container, not to the page: the lists reload though it closed meanwhile.
    if (m_container) {
        for (const Invalidation &invalidate : m_refresh) {
            invalidate(*m_container);
        }
    }
    if (!m_page) {
        return;
    }
    // What the request returned wins over the fixed notice, which serves only when that is empty.
    const QString text = said.isEmpty() ? m_notice : said;
    if (m_closesPage) {
        // The navigator is looked up before the pop and carries the notice, since the page is on
        // its way out. A page without a navigator can't be popped and goes on to the notice and
        // reload below.
        if (Navigator *navigator = admin_action::navigatorHolding(m_page)) {
            navigator->popPage(m_page, true);
            showNotice(navigator, text);
            return;
        }
    }
    showNotice(m_page, text);
    if (m_reload) {
        m_reload();
    }
}

QString AdminAction::refusalText(const ApiException &error) const
{
    // With a handler set, asking for the text also runs the handler, so call this once per
    // refusal. The result is empty even if the page is gone and the handler was skipped.
    if (m_onRefusal) {
        if (m_page) {
            m_onRefusal(error);
        }
        return {};
    }
    return error.message();
}

bool AdminAction::pageShown() const
{
    // isVisible() is also false while a parent is hidden, so a page inside a hidden parent doesn't
    // count as shown.
    return m_page && m_page->isVisible();
}
