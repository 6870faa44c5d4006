#pragma once

// What the research screen tests share: a navigator for the pages against the fake server, the
// dialogs the pages ask with, and the author's draft and its editor.

#include "app/navigator.h"
#include "features/profile/account_dialog.h"
#include "features/research/research_editor_screen.h"
#include "support/test_app.h"
#include "widgets/async_value_view.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace research_fixture {

/// Three chapters (11, 12, 13); the first with sections 21 to 23, the second with 24.
inline Json chapters()
{
    const auto section = [](int id, int words) {
        return Json { { "id", id }, { "heading", "Section " + std::to_string(id) },
            { "words", words } };
    };
    return Json::array({
        { { "id", 11 }, { "title", "Introduction" },
            { "sections", { section(21, 1), section(22, 0), section(23, 40) } } },
        { { "id", 12 }, { "title", "Methods" }, { "sections", { section(24, 3) } } },
        { { "id", 13 }, { "title", "Findings" } },
    });
}

inline Json draft(bool canEdit = true, bool canSubmit = true, const char *status = "draft",
    Json extra = Json::object())
{
    Json data = { { "id", 5 }, { "title", "Maize yields" }, { "status", status },
        { "can_edit", canEdit }, { "can_submit", canSubmit }, { "chapters", chapters() } };
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        data[it.key()] = it.value();
    }
    return { { "data", data } };
}

/// The application's navigator for one test over an empty first page, big enough for the
/// editor's pages and dialogs.
struct Pages
{
    Pages()
    {
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        navigator.resize(800, 900);
        navigator.show();
    }
    ~Pages() { setAppNavigator(nullptr); }

    template <typename W> W *open(W *page)
    {
        navigator.open(page);
        return page;
    }

    template <typename W> [[nodiscard]] W *top() const
    {
        return qobject_cast<W *>(navigator.top());
    }

    template <typename W = QWidget> [[nodiscard]] W *named(const QString &name) const
    {
        return navigator.findChild<W *>(name);
    }

    /// The notice on screen, empty without one.
    [[nodiscard]] QString notice() const
    {
        const auto *label = navigator.findChild<QLabel *>(QStringLiteral("noticeText"));
        return label ? label->text() : QString();
    }

    /// Waits for the dialog named `name` to show; null when it does not.
    [[nodiscard]] AccountDialog *dialog(const QString &name) const
    {
        AccountDialog *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                return (found = navigator.findChild<AccountDialog *>(name)) && found->isVisible();
            },
            5000);
        return shown ? found : nullptr;
    }

    /// Answers the dialog named `name` with its accept button, or with its cancel button.
    bool answer(const QString &name, bool accept) const
    {
        AccountDialog *shown = dialog(name);
        if (!shown) {
            return false;
        }
        const QString button
            = accept ? QStringLiteral("dialogAccept") : QStringLiteral("dialogCancel");
        QTest::mouseClick(shown->findChild<QWidget *>(button), Qt::LeftButton);
        return true;
    }

    /// Types `text` into the one-line dialog named `name`, then saves or cancels.
    bool type(const QString &name, const QString &text, bool save = true) const
    {
        AccountDialog *shown = dialog(name);
        if (!shown) {
            return false;
        }
        auto *input = shown->findChild<QLineEdit *>();
        input->setText(text);
        return answer(name, save);
    }

    /// Whether no dialog of the editor is open.
    [[nodiscard]] bool noDialog() const
    {
        for (const AccountDialog *dialog : navigator.findChildren<AccountDialog *>()) {
            if (dialog->isVisible()) {
                return false;
            }
        }
        return true;
    }

    TestApp app;
    Navigator navigator;
};

/// Holds replies back until the test opens it; opens when it goes, so no server thread waits
/// on a finished test.
class Gate
{
public:
    Gate() = default;
    Gate(const Gate &) = delete;
    Gate &operator=(const Gate &) = delete;
    ~Gate() { open(); }

    void open() { *m_open = true; }

    /// Answers `reply` once the gate is open.
    [[nodiscard]] FakeServer::Handler hold(FakeReply reply) const
    {
        return [open = m_open, reply](const RecordedRequest &) {
            while (!*open) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return reply;
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> m_open = std::make_shared<std::atomic<bool>>(false);
};

/// An editor opened on draft 5 as `reply` shows it, loaded.
struct Editor : Pages
{
    explicit Editor(const Json &reply = draft())
    {
        app.server.on(
            QStringLiteral("GET"), QStringLiteral("/my-research/5"), FakeReply::json(reply));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/research/mine"),
            FakeReply::json({ { "data", Json::array() } }));
        screen = open(new ResearchEditorScreen(5));
        QTRY_VERIFY(screen->view().shown() == AsyncValueViewBase::Shown::data);
    }

    /// The widgets named `name` in the draft shown (a body being replaced is hidden).
    template <typename W = QWidget> [[nodiscard]] QList<W *> shown(const QString &name) const
    {
        QList<W *> found;
        for (W *widget : screen->findChildren<W *>(name)) {
            if (widget->isVisibleTo(screen)) {
                found << widget;
            }
        }
        return found;
    }
    template <typename W = QWidget> [[nodiscard]] W *one(const QString &name) const
    {
        const QList<W *> all = shown<W>(name);
        return all.size() == 1 ? all.constFirst() : nullptr;
    }

    [[nodiscard]] int loads() const
    {
        return int(
            app.server.requests(QStringLiteral("GET"), QStringLiteral("/my-research/5")).size());
    }

    [[nodiscard]] QAction *menuItem(int chapter, const QString &text) const
    {
        const QList<QToolButton *> menus = shown<QToolButton>(QStringLiteral("chapterMenu"));
        for (QAction *action : menus.at(chapter)->menu()->actions()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    }

    [[nodiscard]] QToolButton *arrow(int sectionRow, bool up) const
    {
        return shown<QToolButton>(up ? QStringLiteral("sectionUp") : QStringLiteral("sectionDown"))
            .at(sectionRow);
    }

    ResearchEditorScreen *screen = nullptr;
};

} // namespace research_fixture
