/*
 * Checks, for four admin actions that ask for a reason, that a refusal from the server brings the
 * prompt back with the typed text still in it. startAsking scripts the fake server, opens the page
 * and clicks the button that raises the prompt; the test then types, confirms, and waits for the
 * notice and for a second prompt. Replies are registered before the page opens, because the page
 * may ask as soon as it is shown. Request counts at the end prove that neither reopening nor
 * dismissing the prompt sends again.
 */
#include "data/admin/admin_learning_repository.h"
#include "data/admin/admin_research_repository.h"
#include "features/admin/learning/admin_course_screen.h"
#include "features/admin/learning/learning_categories_tab.h"
#include "features/admin/learning/learning_topics_tab.h"
#include "features/admin/research_review/admin_research_detail_screen.h"
#include "learning_fixtures.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QAbstractButton>
#include <QPointer>

namespace learning_refused_prompts_test {

using namespace learning_fixtures;

// Picks the page and button of a row. A new value needs a case in startAsking, which otherwise
// returns null, and a data row.
enum class Asked { courseTrash, categoryTrash, topicDelete, researchReject };

/// The reason prompt that is open and not closing, or null.
BottomSheet *openPrompt(ShownNavigator &shown)
{
    // A confirmed sheet can still be a child of the navigator while it closes, so isClosing keeps
    // it from passing for the reopened one. Sheets without a promptField are other kinds of sheet.
    for (BottomSheet *sheet : shown.navigator.findChildren<BottomSheet *>()) {
        if (!sheet->isClosing() && sheet->findChild<FormField *>(QStringLiteral("promptField"))) {
            return sheet;
        }
    }
    return nullptr;
}

/// Shows the page of `asked` and presses what asks; the server refuses what it sends.
QWidget *startAsking(Asked asked, TestApp &app, ShownNavigator &shown)
{
    // The message and the field error differ on purpose: the notice then shows which of the two
    // the page chose.
    const Json refusal
        = { { "message", "Invalid." }, { "errors", { { "reason", { "Say more." } } } } };
    serveLearning(app.server, {});
    QWidget *page = nullptr;
    switch (asked) {
    case Asked::courseTrash: {
        app.server.on(kDelete, kCourse, FakeReply::json(refusal, 422));
        auto *form = new AdminCourseScreen(9);
        shown.navigator.open(form);
        // On failure QTRY macros use a bare return, which does not compile in a function returning
        // a pointer. The lambda gives them a void function to return from.
        [&] { QTRY_VERIFY(form->deleteButton()->isVisible() && !form->isWaiting()); }();
        form->deleteButton()->click();
        page = form;
        break;
    }
    case Asked::categoryTrash: {
        app.server.on(kDelete, kCategories + QStringLiteral("/1"), FakeReply::json(refusal, 422));
        auto *tab = new LearningCategoriesTab;
        shown.navigator.open(tab);
        [&] { QTRY_VERIFY(tab->newButton()->isVisible() && tab->list()); }();
        // Row 0 must be in the model before its button layout is asked for and clicked.
        [&] { QTRY_COMPARE(tab->list()->model()->rowCount(), 1); }();
        clickRow(tab->list(), 0, tab->rowLayout(0).buttons[0].center());
        page = tab;
        break;
    }
    case Asked::topicDelete: {
        const QString topics = QStringLiteral("/admin/learning/topics");
        app.server.on(kGet, topics,
            FakeReply::json({ { "data", Json::array({ { { "id", 5 }, { "title", "Basics" } } }) },
                { "meta", { { "can_manage", true } } } }));
        app.server.on(kDelete, topics + QStringLiteral("/5"), FakeReply::json(refusal, 422));
        auto *tab = new LearningTopicsTab;
        shown.navigator.open(tab);
        // Waits for both buttons, since the second one, index 1, is what asks to delete.
        [&] { QTRY_COMPARE(tab->rowLayout(0).buttons.size(), 2); }();
        clickRow(tab->list(), 0, tab->rowLayout(0).buttons[1].center());
        page = tab;
        break;
    }
    case Asked::researchReject: {
        app.server.on(kGet, QStringLiteral("/admin/research/5"),
            FakeReply::json({ { "data",
                { { "id", 5 }, { "title", "Bed nets" }, { "status", "submitted" },
                    { "can_manage", true } } } }));
        app.server.on(
            kPost, QStringLiteral("/admin/research/5/reject"), FakeReply::json(refusal, 422));
        auto *review = new AdminResearchDetailScreen(5);
        shown.navigator.open(review);
        [&] { QTRY_COMPARE(review->decisionButtons().size(), 3); }();
        review->decisionButtons()[1]->click();
        page = review;
        break;
    }
    }
    return page;
}

} // namespace learning_refused_prompts_test

using namespace learning_refused_prompts_test;
// Lets Asked travel through a QTest column. The macro has to stand at global scope, hence the
// qualified name.
Q_DECLARE_METATYPE(learning_refused_prompts_test::Asked)

class LearningRefusedPromptsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aRefusalReopensThePromptHoldingTheText_data()
    {
        QTest::addColumn<Asked>("asked");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notice");
        // The learning screens word a refusal by its first field error, the review by its
        // message.
        QTest::newRow("move a course to trash")
            << Asked::courseTrash << kDelete << kCourse << "Say more.";
        QTest::newRow("move a category to trash")
            << Asked::categoryTrash << kDelete << kCategories + QStringLiteral("/1") << "Say more.";
        QTest::newRow("delete a topic")
            << Asked::topicDelete << kDelete << QStringLiteral("/admin/learning/topics/5")
            << "Say more.";
        QTest::newRow("reject a research")
            << Asked::researchReject << kPost << QStringLiteral("/admin/research/5/reject")
            << "Invalid.";
    }
    void aRefusalReopensThePromptHoldingTheText()
    {
        QFETCH(Asked, asked);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        QWidget *page = startAsking(asked, app, shown);
        BottomSheet *prompt = nullptr;
        // Polls for the prompt and keeps the pointer found by the poll that succeeded.
        QTRY_VERIFY((prompt = openPrompt(shown)));
        prompt->findChild<FormField *>(QStringLiteral("promptField"))
            ->setText(QStringLiteral("Duplicate entry"));
        QTest::mouseClick(
            prompt->findChild<QuibButton *>(QStringLiteral("promptConfirm")), Qt::LeftButton);

        // Guarded, because the reopened prompt could be allocated where the first one was. A raw
        // pointer might then compare equal for good, while this one turns null once the first is
        // destroyed.
        const QPointer<BottomSheet> first(prompt);
        QTRY_VERIFY(shown.noticeShown(notice));
        QTRY_VERIFY(openPrompt(shown) && openPrompt(shown) != first.data());
        prompt = openPrompt(shown);
        QCOMPARE(prompt->findChild<FormField *>(QStringLiteral("promptField"))->text(),
            QStringLiteral("Duplicate entry"));
        // One request so far: the prompt came back without sending the reason again.
        QCOMPARE(count(app.server, method, path), 1);
        QCOMPARE(shown.navigator.top(), page);

        // Dismisses the second prompt without a result, which must count as giving up.
        prompt->closeWith();
        QTRY_VERIFY(!openPrompt(shown));
        // One turn of the event loop, so that a request queued by the dismissal would show in the
        // count below.
        QTest::qWait(0);
        QCOMPARE(count(app.server, method, path), 1);
    }
};

ZELQA_TEST(LearningRefusedPromptsTest);
#include "learning_refused_prompts_test.moc"
