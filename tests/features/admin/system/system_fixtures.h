#pragma once

#include "core/json_fwd.h"
#include "support/fake_server.h"

#include <QLabel>
#include <QStringList>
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

} // namespace system_fixtures
