#pragma once

// What the research screen tests share: a navigator for the pages against the fake server, the
// prompts the pages ask with, and the author's draft and its editor.

#include "features/research/research_editor_screen.h"
#include "support/test_app.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/pages/navigator.h"
#include "widgets/prompts/prompt_dialog.h"

#include <QAbstractButton>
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

/// The prompt open over `within`'s window, or null.
inline PromptDialog *shownPrompt(const QWidget &within)
{
    for (PromptDialog *dialog : within.window()->findChildren<PromptDialog *>()) {
        if (dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

/// Waits for a prompt over `within`'s window; null when none shows.
inline PromptDialog *prompt(const QWidget &within)
{
    PromptDialog *found = nullptr;
    // Null tells the caller none showed; the wait's own answer says the same.
    (void)QTest::qWaitFor([&] { return (found = shownPrompt(within)) != nullptr; }, 5000);
    return found;
}

/// Presses the confirm button of the prompt over `within`'s window, or its cancel button.
inline bool answer(const QWidget &within, bool accept)
{
    PromptDialog *shown = prompt(within);
    if (!shown) {
        return false;
    }
    const QString button
        = accept ? QStringLiteral("promptConfirm") : QStringLiteral("promptCancel");
    QTest::mouseClick(shown->findChild<QWidget *>(button), Qt::LeftButton);
    return true;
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

    /// Waits for a prompt to show; null when none does.
    [[nodiscard]] PromptDialog *prompt() const { return research_fixture::prompt(navigator); }

    /// Answers the prompt with its confirm button, or with its cancel button.
    bool answer(bool accept) const { return research_fixture::answer(navigator, accept); }

    /// Types `text` into the prompt's field, then confirms or cancels.
    bool type(const QString &text, bool save = true) const
    {
        PromptDialog *shown = prompt();
        if (!shown) {
            return false;
        }
        shown->findChild<FormField *>(QStringLiteral("promptField"))->setText(text);
        return answer(save);
    }

    /// Whether no prompt is open.
    [[nodiscard]] bool noDialog() const { return !research_fixture::shownPrompt(navigator); }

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

    /// Opens the import's choice sheet and picks `choice` ("file" or "text"); false when it did
    /// not show.
    bool chooseImport(const QString &choice) const
    {
        QTest::mouseClick(screen->importAction(), Qt::LeftButton);
        QAbstractButton *row = nullptr;
        if (!QTest::qWaitFor([&] {
                return (row
                    = navigator.findChild<QAbstractButton *>(QStringLiteral("import:") + choice));
            })) {
            return false;
        }
        QTest::mouseClick(row, Qt::LeftButton);
        return true;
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
