/*
 * Tests the team notes board from the reading of a record up to the requests it sends. The earlier
 * tests mostly build TeamNote records and single cards directly; those about the board script a
 * TestApp, show the screen through openBoard and click on cards and in the editor sheet. Loading
 * is asynchronous, so they wait for cards, sheets or notices before going on. The recorded
 * requests are the evidence: a second GET of the list means the board reloaded after a change.
 */
#include "core/json.h"
#include "features/admin/notes/admin_notes_screen.h"
#include "features/admin/notes/team_note_card.h"
#include "features/admin/notes/team_note_editor.h"
#include "support/app_window.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace team_notes_test {

// Path of the list and of adding a note; a single note lives below it, as in "/6".
const QString kNotes = QStringLiteral("/admin/sticky-notes");

// A row as the server sends it. Keys in `more` replace the defaults, so note(6, { { "body", "Old"
// } }) has the body "Old" and not "Note 6". The default can_change is what gives the cards their
// pin, edit and remove buttons.
Json note(qint64 id, Json more = Json::object())
{
    Json row = { { "id", id }, { "body", "Note " + std::to_string(id) }, { "can_change", true } };
    row.update(more);
    return row;
}

/// The visible cards of the board, in order.
QList<TeamNoteCard *> cards(const AdminNotesScreen &board)
{
    // The order is the one in which findChildren meets the cards in the object tree, and
    // boardSections compares exactly that with the expected ids.
    QList<TeamNoteCard *> shown;
    for (TeamNoteCard *card : board.findChildren<TeamNoteCard *>()) {
        if (card->isVisible()) {
            shown << card;
        }
    }
    return shown;
}

/// The board shown with `notes`, loaded.
AdminNotesScreen *openBoard(TestApp &app, AppWindow &window, const Json &notes)
{
    // Registered before the screen opens, so that its first load finds an answer.
    app.server.on(QStringLiteral("GET"), kNotes, FakeReply::json({ { "data", notes } }));
    auto *board = new AdminNotesScreen;
    window.navigator.open(board);
    // Returns without waiting for the reply; a caller that needs the cards or the data state has
    // to retry until they are there.
    return board;
}

// The editor in the open sheet, or null when there is no sheet or it holds something else. Null
// makes it fit for polling with QTRY_VERIFY.
TeamNoteEditor *openEditor(const AppWindow &window)
{
    BottomSheet *sheet = window.sheet();
    return sheet ? sheet->findChild<TeamNoteEditor *>() : nullptr;
}

int count(TestApp &app, const char *method, const QString &path)
{
    return int(app.server.requests(QLatin1String(method), path).size());
}

} // namespace team_notes_test

using namespace team_notes_test;

class TeamNotesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Six hexadecimal digits with at most one leading hash are a colour; anything else gives the
    // fallback. The odd rows are texts a more lenient reader would take: QColor knows "#abc", and
    // "0x1a2b" and "+1a2b3" are six characters long and pass as numbers in base 16.
    void colours_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("colour"); // empty: the fallback
        QTest::newRow("hash and six digits") << std::optional<QString>("#1a2B3c") << "#1a2b3c";
        QTest::newRow("six digits") << std::optional<QString>("1A2B3C") << "#1a2b3c";
        QTest::newRow("three digits") << std::optional<QString>("#abc") << "";
        QTest::newRow("two hashes") << std::optional<QString>("##1a2b3c") << "";
        QTest::newRow("not hexadecimal") << std::optional<QString>("#1a2b3g") << "";
        QTest::newRow("a number parser's prefix") << std::optional<QString>("0x1a2b") << "";
        QTest::newRow("a sign") << std::optional<QString>("+1a2b3") << "";
        QTest::newRow("absent") << std::optional<QString>() << "";
    }

    void colours()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, colour);
        const QColor fallback(Qt::magenta);
        const QColor read = TeamNote::colorFrom(text, fallback);
        // An empty expectation stands for the fallback, so a refused text must give exactly the
        // colour passed in.
        QCOMPARE(read, colour.isEmpty() ? fallback : QColor(colour));
        QCOMPARE(read.alpha(), 255);
    }

    void noteRecord()
    {
        // An id written as 4.0 is taken as a whole number. The absent background and the null
        // border both get the default colours, and the missing colour name becomes yellow.
        const TeamNote plain = TeamNote::fromJson(Json { { "id", 4.0 }, { "border", nullptr } });
        QCOMPARE(plain.color, QStringLiteral("yellow"));
        QCOMPARE(plain.background, QColor(0xFE, 0xF9, 0xC3));
        QCOMPARE(plain.border, QColor(0xFD, 0xE0, 0x47));
        QVERIFY(!plain.canChange && !plain.pinned);
        // A value of the wrong type is an error and does not fall back as null does; a record
        // without an id is refused too.
        QVERIFY_THROWS_EXCEPTION(
            JsonParseError, TeamNote::fromJson(Json { { "id", 4 }, { "background", 5 } }));
        QVERIFY_THROWS_EXCEPTION(JsonParseError, TeamNote::fromJson(Json { { "body", "x" } }));
    }

    void longNotes_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("isLong");
        // Sits on both limits at once: 392 letters and 8 breaks make 400 characters, which is
        // still short. The next two rows each exceed one limit alone, the last with 9 breaks in
        // only 18 characters.
        QTest::newRow("400 characters, 8 line breaks")
            << QString(392, u'a') + QString(8, u'\n') << false;
        QTest::newRow("401 characters") << QString(401, u'a') << true;
        QTest::newRow("9 line breaks") << QStringLiteral("a\n").repeated(9) << true;
    }

    void longNotes()
    {
        QFETCH(QString, body);
        QFETCH(bool, isLong);
        QCOMPARE(TeamNoteCard::isLong(body), isLong);
        TeamNoteCard card(TeamNote { .id = 1, .body = body }, false, {});
        // The fold button is created for long notes only, so a null pointer is the sign of a short
        // one.
        QCOMPARE(card.foldButton() != nullptr, isLong);
    }

    void longNoteFoldsToEightLines()
    {
        QStringList lines;
        // Twenty lines have 19 breaks but only 150 characters, so it is the breaks that make this
        // note long.
        for (int i = 1; i <= 20; ++i) {
            lines << QStringLiteral("Line %1").arg(i);
        }
        // Starts false and takes the value reported, so it ends true only if the card reports that
        // it was unfolded.
        bool told = false;
        TeamNoteCard card(TeamNote { .id = 1, .body = lines.join(u'\n') }, false,
            { .expanded = [&told](qint64, bool expanded) { told = expanded; } });
        card.resize(420, 800);
        card.show();
        // The same text cut to its first eight lines, as a label of the same look shows it.
        QLabel *eight = labels::styled(
            lines.mid(0, 8).join(u'\n'), { 14, QFont::Normal, ThemeColors::onSurface }, &card);
        // The label is there to be measured, not seen; as a child of the card it shares the card's
        // inherited look.
        eight->hide();
        QLabel *body = card.bodyLabel();
        // Measured at the width the body really has, so that both texts wrap alike. Retried,
        // because the layout settles after show().
        QTRY_COMPARE(body->height(), eight->heightForWidth(body->width()));
        QCOMPARE(card.foldButton()->text(), QStringLiteral("Show more"));

        QTest::mouseClick(card.foldButton(), Qt::LeftButton);
        QVERIFY(told);
        QCOMPARE(card.foldButton()->text(), QStringLiteral("Show less"));
        // Unfolding must lift the height limit altogether; QWIDGETSIZE_MAX is Qt's value for no
        // maximum.
        QCOMPARE(body->maximumHeight(), QWIDGETSIZE_MAX);
        QTRY_VERIFY(body->height() >= body->heightForWidth(body->width()));
    }

    void boardSections_data()
    {
        QTest::addColumn<Json>("notes");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QList<qint64>>("order");
        const Json pinned = { { "pinned", true } };
        QTest::newRow("none") << Json::array() << QStringList() << QList<qint64>();
        // The server's order is 1, 2, 3. Note 2 moves ahead because it is pinned, and the others
        // keep their order, which gives 2, 1, 3.
        QTest::newRow("pinned first")
            << Json { note(1), note(2, pinned), note(3) } << QStringList { "PINNED", "OTHER NOTES" }
            << QList<qint64> { 2, 1, 3 };
        QTest::newRow("pinned only")
            << Json { note(2, pinned) } << QStringList { "PINNED" } << QList<qint64> { 2 };
        // Headings appear only once something is pinned; a board of unpinned notes has none.
        QTest::newRow("unpinned only")
            << Json { note(1), note(3) } << QStringList() << QList<qint64> { 1, 3 };
    }

    void boardSections()
    {
        QFETCH(Json, notes);
        QFETCH(QStringList, sections);
        QFETCH(QList<qint64>, order);
        TestApp app;
        AppWindow window;
        AdminNotesScreen *board = openBoard(app, window, notes);
        // Labels and cards are built from the reply, so nothing can be read before the view shows
        // data. An empty list counts as data too.
        QTRY_COMPARE(board->view().shown(), AsyncValueViewBase::Shown::data);
        QStringList shownSections;
        for (QuibSectionLabel *label : board->findChildren<QuibSectionLabel *>()) {
            shownSections << label->text();
        }
        QCOMPARE(shownSections, sections);
        QList<qint64> ids;
        for (TeamNoteCard *card : cards(*board)) {
            ids << card->note().id;
        }
        QCOMPARE(ids, order);
        QLabel *empty = board->findChild<QLabel *>(QStringLiteral("noNotes"));
        // The hint for an empty board must exist exactly when there are no cards.
        QCOMPARE(empty != nullptr, order.isEmpty());
    }

    void onlyCopyForNotesThatCannotChange()
    {
        // canChange keeps its default of false, so the buttons for changing the note are never
        // created. The editor's name is given but `edited` is not set, so the footer leaves Juma
        // out.
        TeamNoteCard fixed(TeamNote { .id = 1,
                               .creatorName = QStringLiteral("Rehema"),
                               .editorName = QStringLiteral("Juma"),
                               .updatedAgo = QStringLiteral("yesterday") },
            false, {});
        QVERIFY(fixed.copyButton() && !fixed.pinButton() && !fixed.editButton()
            && !fixed.removeButton());
        QCOMPARE(fixed.footerLabel()->text(), QStringLiteral("Rehema · yesterday"));

        // The reverse case: without a creator the footer says "Someone", with `edited` set it
        // names the editor, and the empty age adds no part of its own.
        TeamNoteCard mine(TeamNote { .id = 1,
                              .pinned = true,
                              .editorName = QStringLiteral("Juma"),
                              .edited = true,
                              .canChange = true },
            false, {});
        QCOMPARE(mine.pinButton()->toolTip(), QStringLiteral("Unpin"));
        QVERIFY(mine.editButton() && mine.removeButton());
        QCOMPARE(mine.footerLabel()->text(), QStringLiteral("Someone · edited by Juma"));
    }

    void blankNoteKeepsTheEditorOpen()
    {
        TestApp app;
        AppWindow window;
        AdminNotesScreen *board = openBoard(app, window, Json::array());
        QTest::mouseClick(board->newNoteButton(), Qt::LeftButton);
        QTRY_VERIFY(openEditor(window));
        TeamNoteEditor *editor = openEditor(window);
        // A new note starts out yellow, the first swatch, so it has a colour even if none is
        // picked.
        QCOMPARE(editor->color(), QStringLiteral("yellow"));
        QVERIFY(editor->swatches()[0]->isChecked());
        // Only spaces and a line break: not empty as typed, but blank once trimmed.
        editor->bodyField()->setText(QStringLiteral(" \n  "));
        QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
        // The same editor must still be open right after the click, not a fresh one, and no
        // request may have gone out.
        QCOMPARE(openEditor(window), editor);
        QCOMPARE(count(app, "POST", kNotes), 0);
    }

    void unknownColourIsSentBack()
    {
        TestApp app;
        AppWindow window;
        // "orange" has no swatch in the editor, so this note stands for one whose colour the
        // client does not know.
        AdminNotesScreen *board = openBoard(
            app, window, Json { note(6, { { "color", "orange" }, { "body", "Old" } }) });
        app.server.on(QStringLiteral("PUT"), kNotes + QStringLiteral("/6"),
            FakeReply::json({ { "message", "Saved" } }));
        QTRY_COMPARE(cards(*board).size(), 1);
        QTest::mouseClick(cards(*board)[0]->editButton(), Qt::LeftButton);
        QTRY_VERIFY(openEditor(window));
        TeamNoteEditor *editor = openEditor(window);
        // No swatch may be checked, since a checked one would suggest that saving changes the
        // colour.
        for (const NoteSwatch *swatch : editor->swatches()) {
            QVERIFY(!swatch->isChecked());
        }
        QCOMPARE(editor->bodyField()->textArea()->styleSheet(), QString()); // unfilled
        editor->bodyField()->setText(QStringLiteral("  New text "));
        QTest::mouseClick(editor->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Note saved.")));
        QTRY_COMPARE(app.server.lastRequest().method, QStringLiteral("GET")); // reloaded
        // The body goes out trimmed, and the colour goes back as it came: editing the text must
        // not turn an unknown colour into a known one.
        QCOMPARE(app.server.requests(QStringLiteral("PUT"), kNotes + QStringLiteral("/6"))
                     .first()
                     .json(),
            Json({ { "body", "New text" }, { "color", "orange" } }));
    }

    void failedAddReopensTheEditor()
    {
        TestApp app;
        AppWindow window;
        AdminNotesScreen *board = openBoard(app, window, Json::array());
        // The first attempt is refused. This reply is replaced further down, before the second
        // attempt.
        app.server.on(QStringLiteral("POST"), kNotes,
            FakeReply::json({ { "message", "Notes are full." } }, 422));
        QTest::mouseClick(board->newNoteButton(), Qt::LeftButton);
        QTRY_VERIFY(openEditor(window));
        // Guarded: the reopened editor may take the address of the first.
        const QPointer<TeamNoteEditor> first(openEditor(window));
        first->bodyField()->setText(QStringLiteral("Rota"));
        QTest::mouseClick(first->swatches()[1], Qt::LeftButton); // green
        QTest::mouseClick(first->submitButton(), Qt::LeftButton);

        QTRY_VERIFY(window.noticeShown(QStringLiteral("Notes are full.")));
        // Waits for an editor other than the first; the guarded pointer is null once the first is
        // destroyed, so a reused address cannot mislead the comparison.
        QTRY_VERIFY(openEditor(window) && openEditor(window) != first.data());
        TeamNoteEditor *again = openEditor(window);
        QCOMPARE(again->bodyField()->text(), QStringLiteral("Rota"));
        // The colour picked must survive the refusal as well as the text; yellow here would mean
        // the editor was reset.
        QCOMPARE(again->color(), QStringLiteral("green"));

        app.server.on(
            QStringLiteral("POST"), kNotes, FakeReply::json({ { "message", "Ok" } }, 201));
        QTest::mouseClick(again->submitButton(), Qt::LeftButton);
        QTRY_VERIFY(window.noticeShown(QStringLiteral("Note added.")));
        // The last of two POSTs, the first being the refused one. The reopened editor sends the
        // kept values without anything being typed again.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), kNotes).last().json(),
            Json({ { "body", "Rota" }, { "color", "green" } }));
        // One GET from opening and one after the note was added, so the refused attempt caused no
        // reload.
        QTRY_COMPARE(count(app, "GET", kNotes), 2);
        QVERIFY(!window.sheet());
    }

    void copyPutsTheNoteOnTheClipboard()
    {
        // There is no TestApp here: copying works on the note in the card and asks the server
        // nothing.
        AppWindow window;
        auto *card = new TeamNoteCard(
            TeamNote { .id = 1, .body = QStringLiteral("Line\nTwo") }, false, {});
        window.navigator.open(card);
        // Emptied first, so that text left by an earlier test cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(card->copyButton(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Line\nTwo"));
        QVERIFY(window.noticeShown(QStringLiteral("Note copied.")));
    }

    // `button` and `answer` are object names: the first is looked up on the card, the second is
    // pressed in the prompt. Pinning acts at once, so its answer is empty, while removing asks
    // first.
    void pinAndRemove_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("answer"); // empty: nothing is asked
        QTest::addColumn<QString>("request"); // empty: none is sent
        QTest::addColumn<QString>("notice");
        QTest::newRow("pin") << "pinNote" << QByteArray() << "POST /admin/sticky-notes/6/pin"
                             << "Note pinned.";
        QTest::newRow("remove declined") << "removeNote" << QByteArray("promptCancel") << ""
                                         << "";
        QTest::newRow("remove") << "removeNote" << QByteArray("promptConfirm")
                                << "DELETE /admin/sticky-notes/6"
                                << "Note removed.";
    }

    void pinAndRemove()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, answer);
        QFETCH(QString, request);
        QFETCH(QString, notice);
        TestApp app;
        AppWindow window;
        AdminNotesScreen *board = openBoard(app, window, Json { note(6) });
        // Answers whatever method is used below this note's path, so a wrong request would still
        // be recorded and show up in the comparison of `sent`.
        app.server.onPrefix(
            QStringLiteral("*"), kNotes + QStringLiteral("/6"), [](const RecordedRequest &) {
                return FakeReply::json({ { "message", "Ok" } });
            });
        QTRY_COMPARE(cards(*board).size(), 1);
        QTest::mouseClick(cards(*board)[0]->findChild<QToolButton *>(button), Qt::LeftButton);
        if (!answer.isEmpty()) {
            QTRY_VERIFY(window.sheet());
            window.press(answer.constData());
        }
        if (request.isEmpty()) {
            QTRY_VERIFY(!window.sheet());
            // The one request is the loading of the board; declining must send nothing more.
            QCOMPARE(app.server.requestCount(), 1);
            return;
        }
        QTRY_VERIFY(window.noticeShown(notice));
        // Request 0 is the GET that loaded the board, so index 1 is the one the button caused.
        const RecordedRequest sent = app.server.requests()[1];
        QCOMPARE(sent.method + u' ' + sent.path, request);
        QVERIFY(sent.body.isEmpty());
        // The board must fetch the list again after the change.
        QTRY_COMPARE(count(app, "GET", kNotes), 2);
    }
};

ZELQA_TEST(TeamNotesTest);
#include "team_notes_test.moc"
