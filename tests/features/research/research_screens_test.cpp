/*
 * Drives the research screens against a fake server and checks what a member sees and where each
 * tap leads. Many tests are table-driven: a slot ending in _data fills the rows, and Qt Test runs
 * the slot of the same name once per row. A screen test registers its reply first, then opens the
 * screen through the fixture, waits until the view shows data or an error, and then looks up
 * widgets by object name. That order matters, because loading finishes after the screen is opened
 * and the widgets depend on the reply. Navigation is checked by the type and key of the page on
 * top of the navigator.
 */
#include "core/json.h"
#include "features/kit/research_texts.h"
#include "features/research/my_research_screen.h"
#include "features/research/research_category_screen.h"
#include "features/research/research_detail_screen.h"
#include "features/research/research_editor_screen.h"
#include "features/research/research_reader_screen.h"
#include "features/research/research_screen.h"
#include "features/shell/destinations.h"
#include "models/member/research.h"
#include "research_fixture.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/lists/card_list_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"

#include <QLabel>
#include <QListView>
#include <QTest>
#include <nlohmann/json.hpp>

namespace research_screens_test {

using Screens = research_fixture::Pages;

// Gives null when no descendant has both this type and this object name. Tests use that in two
// ways: a null proves that a widget was left out, while a direct dereference relies on it being
// there.
template <typename W> W *named(const QWidget &root, const char *name)
{
    return root.findChild<W *>(QLatin1String(name));
}

// The order follows the object tree, not positions on the page. homeSections compares the whole
// list, so a section built in another order fails there.
QStringList captions(const QWidget &root)
{
    QStringList out;
    for (const QuibSectionLabel *label : root.findChildren<QuibSectionLabel *>()) {
        out << label->text();
    }
    return out;
}

// An item view takes its mouse events on the viewport, and visualRect() is in viewport
// coordinates, so the click is sent there and not to the list itself. The row has to be laid out
// and in view for its centre to be hit.
void clickRow(QListView *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
        list->visualRect(list->model()->index(row, 0)).center());
}

// A list entry with nothing but a slug and a title, so whatever else a card shows comes from its
// fallbacks. paper("a") is titled "Paper a". The std::string is needed because two character
// pointers can't be joined with a plus.
Json paper(const char *slug)
{
    return { { "slug", slug }, { "title", std::string("Paper ") + slug } };
}

// Qt Test calls the private slots by itself. The class has no fields, so no test depends on what
// another one left behind. As the class is defined in a .cpp file, its meta-object code comes from
// the .moc file included at the end, after the class.
class ResearchScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The text functions run while the table is being built, and texts() compares the finished
    // strings. The same card, detail and row objects are changed between rows, so each row shows
    // the values set up to that point and the lines can't be reordered freely.
    void texts_data()
    {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("expected");

        using namespace research_texts;
        ResearchCard card;
        // A missing author becomes "Contributor", but a missing age leaves nothing behind the
        // separator, so the expected text ends in a dot and a blank.
        QTest::newRow("byline without author or age") << byline(card) << "by Contributor · ";
        card.author = QStringLiteral("Dr Neema");
        card.publishedAgo = QStringLiteral("3 days ago");
        QTest::newRow("byline") << byline(card) << "by Dr Neema · 3 days ago";
        QTest::newRow("no percent counts as 0")
            << percentComplete(ResearchCard {}) << "0% complete";
        // The plural is used for 0 as well as 2; just 1 keeps the bare noun.
        QTest::newRow("0 papers") << counted(0, QStringLiteral("paper")) << "0 papers";
        QTest::newRow("1 paper") << counted(1, QStringLiteral("paper")) << "1 paper";
        QTest::newRow("2 papers") << counted(2, QStringLiteral("paper")) << "2 papers";

        // Unlike the byline, this line drops an empty date together with its separator: with no
        // date there is one dot, with a date there are two.
        ResearchDetail detail;
        detail.views = 1;
        QTest::newRow("meta, one view, no date") << detailMeta(detail) << "by Contributor · 1 view";
        detail.author = QStringLiteral("Baraka");
        detail.publishedAt = QStringLiteral("4 Mar 2026");
        detail.views = 0;
        QTest::newRow("meta with date") << detailMeta(detail) << "by Baraka · 4 Mar 2026 · 0 views";

        // The wording changes between 0 and 1. A paper at 100 keeps "Continue reading"; there is
        // no third wording for a finished one.
        QTest::newRow("button at 0") << readingButton(0) << "Start reading";
        QTest::newRow("button at 1") << readingButton(1) << "Continue reading";
        QTest::newRow("button at 100") << readingButton(100) << "Continue reading";
        // Both columns hold text, so the result is written as "0" or "1" to fit the table.
        QTest::newRow("progress row at 0") << QString::number(showsProgress(0)) << "0";
        QTest::newRow("progress row at 1") << QString::number(showsProgress(1)) << "1";

        MyResearchRow row;
        // An empty category reads "Uncategorised", and the empty age again leaves the separator at
        // the end.
        row.chaptersCount = 1;
        QTest::newRow("my row bare") << myResearchLine(row) << "Uncategorised · 1 chapter · ";
        row.category = QStringLiteral("Health");
        row.chaptersCount = 3;
        row.updatedAgo = QStringLiteral("2 hours ago");
        QTest::newRow("my row") << myResearchLine(row) << "Health · 3 chapters · 2 hours ago";
        QTest::newRow("review note")
            << reviewNote(QStringLiteral("Add a table.")) << "Changes requested: Add a table.";
    }

    void texts()
    {
        QFETCH(QString, got);
        QFETCH(QString, expected);
        QCOMPARE(got, expected);
    }

    // Sections without papers are left out; no areas at all says so.
    void homeSections_data()
    {
        QTest::addColumn<Json>("home");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<bool>("noAreas");

        // The area heading is expected even for an empty reply, unlike the other two headings,
        // which need papers. The third column tells whether the note about missing areas must be
        // there.
        QTest::newRow("empty") << Json::object() << QStringList { "BROWSE BY AREA" } << true;
        QTest::newRow("everything")
            << Json { { "continue", { paper("a") } },
                   { "categories", { { { "slug", "ph" }, { "name", "Health" } } } },
                   { "recent", { paper("b") } } }
            << QStringList { "CONTINUE READING", "BROWSE BY AREA", "RECENTLY PUBLISHED" } << false;
    }

    void homeSections()
    {
        QFETCH(Json, home);
        QFETCH(QStringList, captions);
        QFETCH(bool, noAreas);

        Screens s;
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research"), FakeReply::json(home));
        auto *screen = s.open(new ResearchScreen);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen->title(), QStringLiteral("Research & Consultancy"));
        // The fetched variable captions hides the helper of the same name, so the helper needs its
        // namespace in front.
        QCOMPARE(research_screens_test::captions(*screen), captions);
        // Absence is a valid result here: the label must not exist at all once there is an area.
        // Its text is therefore read only when it was found.
        auto *none = named<QLabel>(*screen, "noAreas");
        QCOMPARE(none != nullptr, noAreas);
        if (none) {
            QCOMPARE(none->text(),
                QStringLiteral("Nothing published yet. Approved research appears here."));
        }
    }

    // Started papers open their detail, areas their list under the name tapped.
    void homeCardsOpenTheirScreens()
    {
        Screens s;
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research"),
            FakeReply::json({ { "continue", { paper("a") } },
                { "categories",
                    { { { "slug", "ph" }, { "name", "Health" }, { "count", 1 } } } } }));
        auto *screen = s.open(new ResearchScreen);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        // The paper in the reply has no percent, which counts as 0, while the area has a count of
        // 1 and so takes the singular.
        QCOMPARE(named<QLabel>(*screen, "continuePercent")->text(), QStringLiteral("0% complete"));
        QCOMPARE(named<QLabel>(*screen, "areaCount")->text(), QStringLiteral("1 paper"));

        QTest::mouseClick(named<QWidget>(*screen, "continueCard"), Qt::LeftButton);
        QCOMPARE(s.top<ResearchDetailScreen>()->slug(), QStringLiteral("a"));
        // The home page has to be on top again before its second card can be tapped.
        s.navigator.pop();
        QTest::mouseClick(named<QWidget>(*screen, "areaCard"), Qt::LeftButton);
        auto *area = s.top<ResearchCategoryScreen>();
        QVERIFY(area);
        // No reply is registered for the category itself in this test, so the title must come from
        // the name on the tapped card.
        QCOMPARE(area->slug(), QStringLiteral("ph"));
        QCOMPARE(area->title(), QStringLiteral("Health"));
    }

    // The progress row shows only once the member has started; either button starts at the
    // first chapter.
    void detailProgressAndReading_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("progressRow");
        QTest::addColumn<QString>("button");

        QTest::newRow("not started") << 0 << false << "Start reading";
        QTest::newRow("just started") << 1 << true << "Continue reading";
        QTest::newRow("finished") << 100 << true << "Continue reading";
    }

    // The rows sit on both sides of the step from 0 to 1 and at the upper end. The paper is the
    // same in each run apart from its percent, so a difference in the row or the button comes from
    // the progress alone.
    void detailProgressAndReading()
    {
        QFETCH(int, percent);
        QFETCH(bool, progressRow);
        QFETCH(QString, button);

        Screens s;
        // The chapters carry nothing but ids. 11 and 12 differ so that the id in the reader tells
        // which of them was opened.
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research/nets"),
            FakeReply::json({ { "data",
                { { "title", "Nets" }, { "percent", percent },
                    { "chapters", { { { "id", 11 } }, { { "id", 12 } } } } } } }));
        auto *screen = s.open(new ResearchDetailScreen(QStringLiteral("nets")));
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen->title(), QStringLiteral("Research"));
        QCOMPARE(named<QWidget>(*screen, "progressRow") != nullptr, progressRow);
        auto *read = named<QuibButton>(*screen, "readButton");
        QCOMPARE(read->text(), button);

        QTest::mouseClick(read, Qt::LeftButton);
        auto *reader = s.top<ResearchReaderScreen>();
        QVERIFY(reader);
        QCOMPARE(reader->slug(), QStringLiteral("nets"));
        QCOMPARE(reader->chapterId(), 11);
        // The reader is closed first so that the chapter cards of the detail page can be tapped.
        // The card at index 1 is the second chapter, hence the id 12 below.
        s.navigator.pop();
        QTest::mouseClick(
            screen->findChildren<QWidget *>(QStringLiteral("chapterCard")).at(1), Qt::LeftButton);
        QCOMPARE(s.top<ResearchReaderScreen>()->chapterId(), 12);
    }

    // At 30 percent the button would read "Continue reading", so its absence is due to the missing
    // chapters and not to the progress. The contents heading stays even with nothing to list.
    void detailWithoutChaptersHasNoReadingButton()
    {
        Screens s;
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research/nets"),
            FakeReply::json({ { "data", { { "title", "Nets" }, { "percent", 30 } } } }));
        auto *screen = s.open(new ResearchDetailScreen(QStringLiteral("nets")));
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QVERIFY(!named<QuibButton>(*screen, "readButton"));
        QVERIFY(captions(*screen).contains(QStringLiteral("CONTENTS")));
    }

    // A slug that would change the path is refused before anything is sent.
    void aRefusedSlugShowsAsTheLoadError()
    {
        Screens s;
        auto *screen = s.open(new ResearchDetailScreen(QStringLiteral("..")));
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::error);
        // A count of 0 shows that the error arose in the app itself and was not a reply from the
        // server.
        QCOMPARE(s.app.server.requestCount(), 0);
    }

    void categoryList_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("description");

        // The name in the reply differs on purpose from the one given to the screen. The title
        // check expects "Health", so the given name has to win over the reply.
        const Json area = { { "name", "Health in the reply" }, { "description", "About health." } };
        QTest::newRow("papers") << Json { { "category", area },
            { "data", { paper("a"), paper("b") } } }
                                << 2 << "About health.";
        QTest::newRow("no description")
            << Json { { "category", Json::object() }, { "data", { paper("a") } } } << 1 << "";
        // An empty area shows only its empty text, not its description.
        QTest::newRow("empty") << Json { { "category", area }, { "data", Json::array() } } << 0
                               << "";
    }

    void categoryList()
    {
        QFETCH(Json, reply);
        QFETCH(int, rows);
        QFETCH(QString, description);

        Screens s;
        s.app.server.on(
            QStringLiteral("GET"), QStringLiteral("/research/category/ph"), FakeReply::json(reply));
        auto *screen
            = s.open(new ResearchCategoryScreen(QStringLiteral("ph"), QStringLiteral("Health")));
        // An empty area still counts as data and not as an error, so this wait holds for all three
        // rows of the table.
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen->title(), QStringLiteral("Health"));
        QCOMPARE(screen->model()->rowCount(), rows);
        // isVisible() is true only when the parents are shown as well, so this checks the label on
        // the opened page. With no description it must be hidden, not merely blank.
        QCOMPARE(screen->description()->isVisible(), !description.isEmpty());
        QCOMPARE(screen->description()->text(), description);
        // With no rows there is nothing to tap, so the empty case ends here.
        if (rows == 0) {
            QCOMPARE(
                named<QLabel>(*screen, "emptyText")->text(), QStringLiteral("Nothing here yet."));
            return;
        }
        // Tapping the last row also checks the order of the list: of two papers, row 1 must be
        // "b"; with a single paper, row 0 is "a".
        clickRow(screen->list(), rows - 1);
        QCOMPARE(s.top<ResearchDetailScreen>()->slug(), QString::fromLatin1(rows == 2 ? "b" : "a"));
    }

    // An empty list is a successful load, so the wait is for data. Finding the note is not enough,
    // as a hidden label would be found too; its visibility is checked separately.
    void myResearchEmpty()
    {
        Screens s;
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research/mine"),
            FakeReply::json({ { "data", Json::array() } }));
        auto *screen = s.open(new MyResearchScreen);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(named<QLabel>(*screen, "emptyNote")->text(),
            QStringLiteral("You have no research yet. Tap New research to start."));
        QVERIFY(named<QLabel>(*screen, "emptyNote")->isVisible());
    }

    // A row without an id is listed but opens nothing; the others and "New research" lead to
    // the editor.
    void myResearchRowsAndNewResearch()
    {
        Screens s;
        s.app.server.on(QStringLiteral("GET"), QStringLiteral("/research/mine"),
            FakeReply::json({ { "data",
                { { { "title", "No id" }, { "review_note", "Fix the table." } },
                    { { "id", 5 }, { "title", "Solar pumps" }, { "status", "pending" } } } } }));
        auto *screen = s.open(new MyResearchScreen);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen->model()->rowCount(), 2);

        // The row without an id neither opens nor reacts, by pointer or keyboard.
        auto *list = qobject_cast<CardListView *>(screen->list());
        // The checks below call opensRow() and endSpace() through this pointer, so a failed cast
        // has to end the test here.
        QVERIFY(list);
        QVERIFY(!list->opensRow(screen->model()->index(0, 0)));
        QVERIFY(list->opensRow(screen->model()->index(1, 0)));
        clickRow(screen->list(), 0);
        // Return acts on the current row, so row 0 is made current by hand. Otherwise the key
        // might prove nothing about the row without an id.
        list->setFocus();
        list->setCurrentIndex(screen->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        // The same page is still on top after the click and the key, so neither of them opened an
        // editor. Row 1, with the id 5, then shows that clicks do work on this list.
        QCOMPARE(s.navigator.top(), screen);
        clickRow(screen->list(), 1);
        QCOMPARE(s.top<ResearchEditorScreen>()->researchId(), 5);
        s.navigator.pop();

        // A title, then the new draft's editor; the list loads again behind it.
        s.app.server.on(QStringLiteral("POST"), QStringLiteral("/my-research"),
            FakeReply::json(research_fixture::draft(), 201));
        QVERIFY(screen->newResearchButton()->isVisible());
        // "New research" never covers the last card.
        QVERIFY(screen->primaryActionRoom() > 0);
        // The list keeps exactly as much space after its last card as the button takes up, so the
        // two values have to change together.
        QCOMPARE(list->endSpace(), screen->primaryActionRoom());
        QTest::mouseClick(screen->newResearchButton(), Qt::LeftButton);
        PromptDialog *ask = s.prompt();
        QVERIFY(ask);
        QCOMPARE(ask->windowTitle(), QStringLiteral("New research"));
        QCOMPARE(ask->findChild<FormField *>()->captionLabel()->text(),
            QStringLiteral("Research title"));
        QVERIFY(s.type(QStringLiteral(" Maize yields ")));
        // The editor appears only after the title has been sent and answered, so this check is
        // repeated until it holds.
        QTRY_VERIFY(s.top<ResearchEditorScreen>());
        QCOMPARE(s.top<ResearchEditorScreen>()->researchId(), 5);
        // The title was typed with a blank on either side, and the body sent must not contain
        // them: " Maize yields " goes out as "Maize yields".
        QCOMPARE(s.app.server.requests(QStringLiteral("POST"), QStringLiteral("/my-research"))
                     .constFirst()
                     .json(),
            Json::parse(R"({"title":"Maize yields"})"));
        // One GET belongs to opening the page and one to the reload. The reload is answered in its
        // own time, so the count is polled.
        QTRY_COMPARE(
            s.app.server.requests(QStringLiteral("GET"), QStringLiteral("/research/mine")).size(),
            2);
    }

    // Builds the real screens from the destination list and compares class names, so a label tied
    // to the wrong screen fails. The user has the right to write research, which the "My Research"
    // entry is tested with.
    void shellDestinations()
    {
        TestApp app;
        AppUser author;
        author.id = 7;
        author.canWriteResearch = true;
        QStringList built;
        for (const Destination &d : destinationsFor(author)) {
            if (d.key == u"research" || d.key == u"my-research") {
                // The test takes ownership of the new screen, which has no parent here, and
                // deletes it at the end of each pass while the app object still exists.
                std::unique_ptr<QWidget> screen(d.screen());
                built << d.label + u'=' + QString::fromLatin1(screen->metaObject()->className());
            }
        }
        // The whole list is compared, so a missing entry, a double one or a changed order fails
        // too.
        QCOMPARE(built, QStringList({ "Research=ResearchScreen", "My Research=MyResearchScreen" }));
    }
};

ZELQA_TEST(ResearchScreensTest);

} // namespace research_screens_test

#include "research_screens_test.moc"
