/*
 * Plays an admin's work on the review screen of one research against a fake server: which
 * decisions are offered, how the content is shown, and what a decision or a deletion sends. A test
 * sets the reply for the detail, opens the screen and waits until the data or a button is there.
 * It then clicks a decision, fills in the prompt with answer() and checks the recorded request
 * together with the notice or the new state of the screen. The research has id 5 throughout, and
 * the paths depend on that.
 */
#include "data/admin/admin_research_repository.h"
#include "features/admin/admin_row.h"
#include "features/admin/research_review/admin_research_detail_screen.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/lists/expandable_card.h"
#include "widgets/quib/quib_button.h"
#include "widgets/text/markdown_view.h"

#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <atomic>
#include <memory>

namespace admin_research_review_test {

const QString kDetail = QStringLiteral("/admin/research/5");

// Builds a detail reply wrapped in `data`. Keys in `more` win, since update() overwrites those
// already present, so a test can replace a default as well as add chapters or reviews.
Json detailOf(const char *status, bool manage, Json more = Json::object())
{
    Json data = { { "id", 5 }, { "title", "Bed nets" }, { "status", status },
        { "status_label", "Label" }, { "can_manage", manage } };
    data.update(more);
    return { { "data", data } };
}

AdminResearchDetailScreen *openReview(TestApp &app, AppWindow &window, const Json &reply)
{
    // The route has to be there before the screen opens and asks for its detail.
    app.server.on(QStringLiteral("GET"), kDetail, FakeReply::json(reply));
    auto *review = new AdminResearchDetailScreen(5);
    window.navigator.open(review);
    return review;
}

// Keeps the order of the buttons in the bar, so a comparison checks the order along with the
// labels.
QStringList buttonLabels(const AdminResearchDetailScreen &review)
{
    QStringList labels;
    for (const QPointer<QuibButton> &button : review.decisionButtons()) {
        labels << button->text();
    }
    return labels;
}

// Returns null as long as no button has this label, which is the case until the detail has loaded,
// so the tests wait for a result before they click. A QPointer turns null when its button is
// deleted, and such entries are skipped.
QuibButton *decision(const AdminResearchDetailScreen &review, const QString &label)
{
    for (const QPointer<QuibButton> &button : review.decisionButtons()) {
        if (button && button->text() == label) {
            return button;
        }
    }
    return nullptr;
}

// Gives `absent` when no row has the caption, so a test can tell a row left out from a row with an
// empty value.
QString fact(const AdminResearchDetailScreen &review, const QString &caption)
{
    for (const AdminRow *row : review.findChildren<AdminRow *>()) {
        if (row->captionLabel()->text() == caption) {
            return row->valueLabel()->text();
        }
    }
    return QStringLiteral("absent");
}

int posts(const TestApp &app, const QString &path)
{
    return int(app.server.requests(QStringLiteral("POST"), path).size());
}

/// Types `text` into the open prompt and presses its confirm button.
void answer(AppWindow &window, const QString &text)
{
    // Waits, as the prompt may open a little after the click. The sheet and its field are looked
    // up on each call, so a prompt that stays open can be answered a second time, as
    // changesNeedAText() does.
    QTRY_VERIFY(window.sheet());
    auto *field = window.sheet()->findChild<FormField *>(QStringLiteral("promptField"));
    QVERIFY(field);
    field->setText(text);
    window.press("promptConfirm");
}

} // namespace admin_research_review_test

using namespace admin_research_review_test;

class AdminResearchReviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decisionsFollowTheStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("manage");
        QTest::addColumn<QStringList>("buttons");
        // These three are offered for a research still in review. A published one can only be
        // unpublished, and an approved, draft or archived one can only be published.
        const QStringList three = { "Changes", "Reject", "Publish" };
        QTest::newRow("submitted") << "submitted" << true << three;
        QTest::newRow("under review") << "under_review" << true << three;
        QTest::newRow("changes requested") << "changes_requested" << true << three;
        QTest::newRow("published") << "published" << true << QStringList { "Unpublish" };
        QTest::newRow("approved") << "approved" << true << QStringList { "Publish" };
        QTest::newRow("draft") << "draft" << true << QStringList { "Publish" };
        QTest::newRow("archived") << "archived" << true << QStringList { "Publish" };
        // The same three labels as for a manager: the buttons follow the status alone, and the
        // missing right only hides the bar that holds them.
        QTest::newRow("read-only") << "submitted" << false << three;
    }

    void decisionsFollowTheStatus()
    {
        QFETCH(QString, status);
        QFETCH(bool, manage);
        QFETCH(QStringList, buttons);
        TestApp app;
        AppWindow window;
        // The bytes behind qPrintable() live only until the end of this statement. That is enough,
        // because detailOf() has copied the text into the Json by then.
        AdminResearchDetailScreen *review
            = openReview(app, window, detailOf(qPrintable(status), manage));
        QTRY_COMPARE(review->view().shown(), AsyncValueViewBase::Shown::data);
        // isVisibleTo() asks whether the widget would show inside the review, so the answer does
        // not depend on the window itself being on screen.
        QCOMPARE(review->decisionBar()->isVisibleTo(review), manage);
        QCOMPARE(review->titleActionsShown(), manage);
        QCOMPARE(review->deleteButton()->isVisibleTo(review), manage);
        QCOMPARE(buttonLabels(*review), buttons);
    }

    void nothingToActOnBeforeTheFirstLoad()
    {
        TestApp app;
        AppWindow window;
        // The first load fails, so the screen never learns whether this admin may manage the
        // research and must offer no action.
        app.server.on(QStringLiteral("GET"), kDetail,
            FakeReply::json({ { "message", "Down for now." } }, 500));
        auto *review = new AdminResearchDetailScreen(5);
        window.navigator.open(review);
        QTRY_COMPARE(review->view().shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!review->decisionBar()->isVisibleTo(review));
        QVERIFY(!review->titleActionsShown());
    }

    void showsTheResearch()
    {
        TestApp app;
        AppWindow window;
        AdminResearchDetailScreen *review = openReview(app, window,
            detailOf("submitted", true,
                { { "chapters_count", 9 }, { "author", "Amina" }, { "review_note", "Add a map." },
                    { "chapters",
                        { { { "id", 1 }, { "title", "Intro" },
                              { "sections",
                                  { { { "id", 2 }, { "heading", "Aims" },
                                        { "body", "See [the site](https://example.org)." } },
                                      { { "id", 3 }, { "heading", "Blank" }, { "body", "" } } } } },
                            { { "id", 4 }, { "title", "Methods" } } } },
                    { "reviews",
                        { { { "action", "changes_requested" }, { "reviewer", "Juma" },
                              { "comment", "Add a map." } },
                            { { "action", "submitted" } } } } }));
        QTRY_COMPARE(review->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(fact(*review, QStringLiteral("Author")), QStringLiteral("Amina"));
        // The reply claims 9 chapters but lists 2, and the screen must count the list.
        QCOMPARE(fact(*review, QStringLiteral("Chapters")), QStringLiteral("2"));
        // No email was sent, so its row must be missing, not empty.
        QCOMPARE(fact(*review, QStringLiteral("Email")), QStringLiteral("absent"));
        QCOMPARE(review->findChild<QLabel *>(QStringLiteral("reviewNote"))->text(),
            QStringLiteral("Last review note: Add a map."));
        QStringList titles;
        for (const QLabel *title : review->findChildren<QLabel *>(QStringLiteral("historyTitle"))) {
            titles << title->text();
        }
        // The underscore of the action becomes a blank, and the reviewer follows after a dot.
        // Without a reviewer the dot is left out too.
        QCOMPARE(titles, (QStringList { "changes requested · Juma", "submitted" }));

        const auto cards = review->findChildren<ExpandableCard *>();
        QCOMPARE(cards.size(), 2);
        ExpandableCard *intro = cards.first();
        QCOMPARE(intro->findChild<QLabel *>(QStringLiteral("expandableSubtitle"))->text(),
            QStringLiteral("2 sections"));
        QVERIFY(!intro->isExpanded());
        // The body is not built until the card is opened for the first time, so its sections can
        // be looked for only after the key press below.
        QVERIFY(!intro->bodyWidget());
        intro->head()->setFocus();
        // The head must work from the keyboard as well as with the mouse: Space opens it, a click
        // closes it, and Return opens it again.
        QTest::keyClick(intro->head(), Qt::Key_Space);
        QVERIFY(intro->isExpanded());
        const auto bodies = intro->findChildren<MarkdownView *>(QStringLiteral("sectionBody"));
        QCOMPARE(bodies.size(), 2);
        // Links in a submitted text must not be followed from the review, while the text itself
        // can still be selected.
        QVERIFY(bodies[0]->options().inertLinks);
        QVERIFY(bodies[0]->options().selectable);
        // A section with an empty body gets a placeholder, so it does not look like a section that
        // failed to load.
        QCOMPARE(bodies[1]->document()->toPlainText(), QStringLiteral("Empty section"));
        // Goes from the first block to its first piece of text and reads the format there: the
        // placeholder is in italics, which sets it apart from written content.
        QVERIFY(bodies[1]->document()->begin().begin().fragment().charFormat().fontItalic());
        QTest::mouseClick(intro->head(), Qt::LeftButton);
        QVERIFY(!intro->isExpanded());
        QTest::keyClick(intro->head(), Qt::Key_Return);
        QVERIFY(intro->isExpanded());
    }

    void rejectWithoutTextPostsNothingMore()
    {
        TestApp app;
        AppWindow window;
        AdminResearchDetailScreen *review = openReview(app, window, detailOf("submitted", true));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/research/5/reject"),
            FakeReply::json({ { "message", "Research rejected." } }));
        QTRY_VERIFY(decision(*review, QStringLiteral("Reject")));
        QTest::mouseClick(decision(*review, QStringLiteral("Reject")), Qt::LeftButton);
        // A rejection needs no reason, so the prompt accepts an empty field.
        answer(window, QString());
        QTRY_COMPARE(posts(app, QStringLiteral("/admin/research/5/reject")), 1);
        // The body is compared as bytes: an empty `comment` key would make it differ from `{}`.
        QCOMPARE(
            app.server.requests(QStringLiteral("POST"), QStringLiteral("/admin/research/5/reject"))
                .first()
                .body,
            QByteArray("{}"));
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Research rejected.")));
    }

    void changesNeedAText()
    {
        TestApp app;
        AppWindow window;
        AdminResearchDetailScreen *review = openReview(app, window, detailOf("submitted", true));
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/research/5/request-changes"),
            FakeReply::json(Json::object()));
        QTRY_VERIFY(decision(*review, QStringLiteral("Changes")));
        QTest::mouseClick(decision(*review, QStringLiteral("Changes")), Qt::LeftButton);
        // Blanks alone do not count as a text. The prompt must stay open and nothing may be
        // posted.
        answer(window, QStringLiteral("   "));
        QVERIFY(window.sheet()); // still asking
        QCOMPARE(posts(app, QStringLiteral("/admin/research/5/request-changes")), 0);
        // The same prompt is answered again. The blanks around the text are cut before it is sent,
        // so the body holds `Add a map.` alone.
        answer(window, QStringLiteral(" Add a map. "));
        QTRY_COMPARE(posts(app, QStringLiteral("/admin/research/5/request-changes")), 1);
        QCOMPARE(app.server
                     .requests(QStringLiteral("POST"),
                         QStringLiteral("/admin/research/5/request-changes"))
                     .first()
                     .body,
            QByteArray(R"({"comment":"Add a map."})"));
        // The reply was an empty object without a message, hence the default text.
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Saved.")));
    }

    void publishThenUnpublish()
    {
        TestApp app;
        AppWindow window;
        // One flag for both handlers: the POST sets it and the next GET reads it, as a server
        // would remember the decision. Each handler holds its own shared pointer, so the flag
        // lives as long as they do.
        auto published = std::make_shared<std::atomic<bool>>(false);
        app.server.on(QStringLiteral("GET"), kDetail, [published](const RecordedRequest &) {
            return FakeReply::json(detailOf(*published ? "published" : "submitted", true));
        });
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/research/5/approve"),
            [published](const RecordedRequest &) {
                *published = true;
                return FakeReply::json({ { "message", "Research published." } });
            });
        auto *review = new AdminResearchDetailScreen(5);
        window.navigator.open(review);
        QTRY_VERIFY(decision(*review, QStringLiteral("Publish")));
        QTest::mouseClick(decision(*review, QStringLiteral("Publish")), Qt::LeftButton);
        answer(window, QString());
        // The new button comes from a reload on the same screen, since the status changes only in
        // the reply to a later GET.
        QTRY_COMPARE(buttonLabels(*review), QStringList { "Unpublish" });
        // Shows that the detail was asked for after the POST and that the POST is not the last
        // thing sent.
        QCOMPARE(app.server.lastRequest().method, QStringLiteral("GET"));
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Research published.")));
    }

    void busyDisablesAllAndARefusalKeepsTheData()
    {
        TestApp app;
        AppWindow window;
        AdminResearchDetailScreen *review = openReview(app, window, detailOf("draft", true));
        // The delay of 300 ms holds the reply back long enough for the busy state to be seen; an
        // instant answer could end it before the checks below.
        app.server.on(QStringLiteral("POST"), QStringLiteral("/admin/research/5/approve"),
            FakeReply::json({ { "message", "Not allowed." } }, 422)
                .after(std::chrono::milliseconds(300)));
        QTRY_VERIFY(decision(*review, QStringLiteral("Publish")));
        // The pointer is used again after the refusal. That works because a refusal does not
        // reload the detail, so the button is still the same one.
        QuibButton *publish = decision(*review, QStringLiteral("Publish"));
        QTest::mouseClick(publish, Qt::LeftButton);
        answer(window, QString());
        QTRY_VERIFY(review->isBusy());
        QVERIFY(publish->isBusy());
        QVERIFY(!publish->isEnabled());
        QVERIFY(!review->deleteButton()->isEnabled());
        // Called directly, as the disabled buttons would swallow a click. While the first decision
        // is under way, neither call may open a prompt.
        review->approve(); // a second decision waits for the first
        review->remove();
        QVERIFY(!window.sheet());
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Not allowed.")));
        QTRY_VERIFY(!review->isBusy());
        QVERIFY(publish->isEnabled());
        QVERIFY(review->deleteButton()->isEnabled());
        // One POST shows that the second approve() sent nothing, and the single GET that the
        // refusal did not load the detail again. The data therefore stays as it was, and the admin
        // can try once more.
        QCOMPARE(posts(app, QStringLiteral("/admin/research/5/approve")), 1);
        QCOMPARE(app.server.requests(QStringLiteral("GET"), kDetail).size(), 1);
        QCOMPARE(review->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(window.navigator.top(), review);
    }

    void deleteSendsTheReasonAndCloses()
    {
        TestApp app;
        AppWindow window;
        AdminResearchDetailScreen *review = openReview(app, window, detailOf("draft", true));
        // The same path as the detail, told apart by the method, so this route stands next to the
        // GET set by openReview().
        app.server.on(QStringLiteral("DELETE"), kDetail, FakeReply::json(Json::object()));
        QTRY_VERIFY(review->deleteButton()->isVisible());
        QTest::mouseClick(review->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(window.sheet());
        QCOMPARE(window.sheet()->findChild<QLabel *>(QStringLiteral("promptTitle"))->text(),
            QStringLiteral("Delete research"));
        answer(window, QStringLiteral("Duplicate"));
        // Only the pointer is compared here: once the screen has been closed, `review` must not be
        // used any more.
        QTRY_VERIFY(window.navigator.top() != review);
        QCOMPARE(app.server.requests(QStringLiteral("DELETE"), kDetail).first().body,
            QByteArray(R"({"reason":"Duplicate"})"));
    }
};

ZELQA_TEST(AdminResearchReviewTest);
#include "admin_research_review_test.moc"
