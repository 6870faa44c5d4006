#pragma once

#include "core/json_fwd.h"
#include "support/fake_server.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <future>

/// What the system area's screen tests share.
namespace system_fixtures {

/// The texts of the labels under `root` that are shown, in the order they were made.
inline QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root->window()) && !label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

/// How many requests `server` had for `method` and `path`.
inline int requestsTo(const FakeServer &server, const char *method, const QString &path)
{
    return int(server.requests(QString::fromLatin1(method), path).size());
}

/// A reply the server holds back until release() (or the gate goes): lets a test look at a
/// screen while its request is under way.
class HeldReply
{
public:
    explicit HeldReply(FakeReply reply)
        : m_reply(std::move(reply))
    { }
    ~HeldReply() { release(); }
    HeldReply(const HeldReply &) = delete;
    HeldReply &operator=(const HeldReply &) = delete;

    [[nodiscard]] FakeServer::Handler handler()
    {
        return
            [released = m_release.get_future().share(), reply = m_reply](const RecordedRequest &) {
                released.wait_for(std::chrono::seconds(10));
                return reply;
            };
    }

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

private:
    FakeReply m_reply;
    std::promise<void> m_release;
    bool m_released = false;
};

/// The prompt open over `window` and not on its way out, or null: a refused prompt opens
/// again while the one answered still closes.
inline QWidget *openPrompt(const QWidget &window)
{
    for (BottomSheet *sheet : window.findChildren<BottomSheet *>()) {
        if (!sheet->isClosing()) {
            return sheet;
        }
    }
    for (PromptDialog *dialog : window.findChildren<PromptDialog *>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

/// Presses `button` ("promptConfirm", "promptCancel") of the open prompt, without waiting for
/// it to close: one the server refuses comes back.
inline void pressInPrompt(const QWidget &window, const char *button)
{
    QTRY_VERIFY(openPrompt(window));
    QTest::mouseClick(
        openPrompt(window)->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
}

} // namespace system_fixtures
