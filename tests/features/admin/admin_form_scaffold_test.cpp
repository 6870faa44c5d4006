/*
 * Tests forms that wait for something before they can finish: options or settings still loading, a
 * prompt to confirm, or a sheet whose caller awaits an answer. Loaded data reaches a form through
 * a builder that adds its fields, while a section keeps its fields and is placed into whatever
 * body the view builds. Other cases check how an extra button and the gaps between blocks follow
 * the form's state. The last two carry a submit through prompt, sending and refusal, and through a
 * sheet that answers or saves. g_fail and g_options steer the shared provider and are set before
 * it is read or invalidated.
 */
#include "core/api_exception.h"
#include "features/admin/admin_form_kit.h"
#include "features/admin/admin_form_section.h"
#include "features/admin/admin_form_sheet.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace admin_form_scaffold_test {

bool g_fail = false;
QStringList g_options;

const FutureProvider<QStringList> optionsProvider([](Ref) -> QCoro::Task<QStringList> {
    // This provider does not suspend, so a run takes both globals as they are when it starts. A
    // later change shows only after a refresh or an invalidation.
    if (g_fail) {
        throw ApiException(QStringLiteral("Options are down."));
    }
    co_return QStringList(g_options); // a copy: co_return may move from what it names
});

/// What a confirmed save sent, and whether its form was busy by then.
struct Sent
{
    QStringList values;
    bool busyWhenSent = false;
};

// Plays the server's part in a confirmed save. A coroutine can outlive the call that started it,
// so the value is passed as a copy and the form as a QPointer, which turns null if the form is
// deleted. The record behind sent belongs to the test and has to outlive the save.
QCoro::Task<QString> recordSave(
    QPointer<AdminFormScaffold> form, Sent *sent, QString value, bool refuse)
{
    sent->values.append(value);
    // Value and busy state are noted before the first suspension, so they describe the moment of
    // sending; a form that is already gone counts as not busy.
    sent->busyWhenSent = form && form->isBusy();
    // After this wait the outcome arrives from the event loop, so a refusal reaches the form later
    // than the call that sent the value.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (refuse) {
        throw ApiException(QStringLiteral("That day is closed."), 422);
    }
    co_return QStringLiteral("Saved.");
}

} // namespace admin_form_scaffold_test

using namespace admin_form_scaffold_test;

class AdminFormScaffoldTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionsBuildTheFormOnce_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("with Retry") << true;
        QTest::newRow("opened again instead") << false;
    }

    void optionsBuildTheFormOnce()
    {
        QFETCH(bool, retry);
        ProviderContainer container;
        // The first read has to fail, so that the form opens without its fields and has to
        // recover.
        g_fail = true;
        g_options = { QStringLiteral("domain"), QStringLiteral("hosting") };
        AdminFormScaffold form(QStringLiteral("Add asset"), QStringLiteral("Add asset"));
        int builds = 0;
        FormField *name = nullptr;
        QStringList offered;
        // The last argument decides whether the error offers a refresh. The builder hands out the
        // field it adds, so that the test can check later that this very object survived.
        form.waitForOptions<QStringList>(
            optionsProvider,
            [&](const QStringList &options) {
                ++builds;
                offered = options;
                name = form.addField(QStringLiteral("name"), QStringLiteral("Name"));
            },
            retry);
        int saves = 0;
        form.setOnSave([&saves]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        form.resize(600, 600);
        form.show();

        QTRY_COMPARE(form.recordView()->shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(form.recordView()->errorText(), QStringLiteral("Options are down."));
        QCOMPARE(form.recordView()->hasRefresh(), retry);
        // A save handler is already set, yet the form stays locked: waiting for options locks it
        // independently. The submit() that follows must reach neither the builder nor the handler.
        QVERIFY(form.isWaiting() && form.form().isLocked());
        form.form().submit();
        QCOMPARE(builds, 0);

        g_fail = false;
        // The form must recover in two ways: by its own refresh, or, where none is offered, when
        // the provider is read again from outside.
        if (retry) {
            form.recordView()->refresh();
        } else {
            container.invalidate(optionsProvider);
        }
        QTRY_COMPARE(builds, 1);
        QCOMPARE(offered, g_options);
        QVERIFY(!form.isWaiting() && !form.form().isLocked());
        name->setText(QStringLiteral("kilima.co.tz"));

        // Read again (another screen changed them): the form and what was typed stay.
        g_options = { QStringLiteral("licence") };
        container.invalidate(optionsProvider);
        // Waits until the provider itself holds the new options. Without this, the build count
        // would be compared before the reload had happened, and the check would prove nothing.
        QTRY_VERIFY(container.read(optionsProvider).hasValue()
            && container.read(optionsProvider).value() == g_options);
        QCOMPARE(builds, 1);
        // Compares pointers, so a rebuilt field with the same name and text would not pass.
        QCOMPARE(form.form().field(QStringLiteral("name")), name);
        QCOMPARE(name->text(), QStringLiteral("kilima.co.tz"));
        form.form().submit();
        // A count of exactly 1 also shows that the submit made while the form was locked did not
        // save later.
        QTRY_COMPARE(saves, 1);
    }

    void oneLoadBuildsTheFormOrShowsWhy_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("loaded") << false;
        QTest::newRow("refused") << true;
    }

    void oneLoadBuildsTheFormOrShowsWhy()
    {
        QFETCH(bool, fails);
        ProviderContainer container;
        AdminFormScaffold form(QStringLiteral("Auto-reply"), QStringLiteral("Save"));
        form.setOnSave([]() -> QCoro::Task<> { co_return; });
        QuibButton *submit = form.form().submitButton();
        FormField *minutes = nullptr;
        // The load is a function owned by this form instead of a shared provider, and its result
        // goes to the builder below.
        form.waitForLoad<QString>(
            QStringLiteral("settings"),
            [fails]() -> QCoro::Task<QString> {
                // Suspending once keeps the result back, so that the loading state can be checked
                // right after the form is shown.
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                if (fails) {
                    throw ApiException(QStringLiteral("Not allowed."), 403);
                }
                co_return QStringLiteral("30");
            },
            [&](const QString &loaded) {
                minutes = form.addField(QStringLiteral("minutes"), QStringLiteral("Minutes"));
                minutes->setText(loaded);
            });
        form.show();
        QCOMPARE(form.recordView()->shown(), AsyncValueViewBase::Shown::loading);
        QVERIFY(form.isWaiting() && !submit->hasAction());
        if (fails) {
            QTRY_COMPARE(form.recordView()->shown(), AsyncValueViewBase::Shown::error);
            QCOMPARE(form.recordView()->errorText(), QStringLiteral("Not allowed."));
            QVERIFY(!form.recordView()->hasRefresh());
            // After a refusal the builder has not run, so the pointer is still null, and the
            // submit button stays without an action although a save handler is set.
            QVERIFY(form.isWaiting() && !submit->hasAction() && !minutes);
            return;
        }
        QTRY_COMPARE(form.recordView()->shown(), AsyncValueViewBase::Shown::data);
        QVERIFY(!form.isWaiting() && submit->hasAction());
        QVERIFY(minutes && minutes->isVisible());
        QCOMPARE(minutes->text(), QStringLiteral("30"));
    }

    void formSectionOutlivesReloads()
    {
        ProviderContainer container;
        g_fail = false;
        g_options = { QStringLiteral("owed") };
        QWidget page;
        // The section is a child of the page and not of a body built by the view. A body is
        // replaced on reload, and a section that went with it would take the typed amount along.
        auto *section = new AdminFormSection(QStringLiteral("Record a repayment"),
            { .submitLabel = QStringLiteral("Record") }, &page);
        FormField *amount
            = section->form().addField(QStringLiteral("amount"), QStringLiteral("Amount"));
        auto *view = new AsyncValueView<QStringList>(
            optionsProvider,
            [section](const QStringList &record) {
                auto *body = new QWidget;
                auto *column = new QVBoxLayout(body);
                if (record.contains(QStringLiteral("owed"))) {
                    // The builder makes a new body for the record but puts the one existing
                    // section into it, so the amount is not created again.
                    section->placeIn(column);
                } else {
                    // The body gets no form in this case, but the section and its text are kept,
                    // as the end of the test shows.
                    section->hold(); // fully repaid: no form
                }
                return body;
            },
            refreshOf(optionsProvider));
        // Ties the section to the view's state. After the failed reload below it is hidden and a
        // child of the page again, although the body it was placed in has given way to the error.
        section->follow(view);
        auto *layout = new QVBoxLayout(&page);
        layout->addWidget(view);
        page.show();
        QTRY_VERIFY(section->isVisible());
        amount->setText(QStringLiteral("5000"));

        g_fail = true; // the reload fails: the error replaces the body, not the section
        container.invalidate(optionsProvider);
        QTRY_COMPARE(view->shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!section->isVisible());
        QCOMPARE(section->parentWidget(), &page);
        g_fail = false;
        view->refresh();
        QTRY_VERIFY(section->isVisible());
        QCOMPARE(amount->text(), QStringLiteral("5000"));

        g_options = { QStringLiteral("repaid") };
        container.invalidate(optionsProvider);
        // Both conditions are awaited together. The view already shows data from the previous
        // load, so the state alone would be met before the reload had hidden the section.
        QTRY_VERIFY(view->shown() == AsyncValueViewBase::Shown::data && !section->isVisible());
        QCOMPARE(amount->text(), QStringLiteral("5000"));
    }

    void extraButtonWaitsWithTheSubmit_data()
    {
        QTest::addColumn<int>("inlineWhen");
        // The number tells when placeSubmitInline() is called relative to addButton(): 0 not at
        // all, 1 before it, 2 after it. Both orders must lead to the same layout.
        QTest::newRow("in the bar") << 0;
        QTest::newRow("inline, then the button") << 1;
        QTest::newRow("the button, then inline") << 2;
    }

    void extraButtonWaitsWithTheSubmit()
    {
        QFETCH(int, inlineWhen);
        ProviderContainer container;
        AdminFormScaffold form(QStringLiteral("Gateway"), QStringLiteral("Save"));
        form.addField(QStringLiteral("key"), QStringLiteral("Key"));
        if (inlineWhen == 1) {
            form.placeSubmitInline();
        }
        int tests = 0;
        QuibButton *test = form.addButton(
            QStringLiteral("Test connection"), QuibVariant::secondary, [&tests] { ++tests; });
        if (inlineWhen == 2) {
            form.placeSubmitInline();
        }
        form.resize(600, 600);
        form.show();
        QuibButton *submit = form.form().submitButton();
        // Geometry means little before the widgets are laid out, so the test waits for both
        // buttons to be visible before it compares their places.
        QTRY_VERIFY(test->isVisible() && submit->isVisible());
        // Beside the submit button in the bar, under it on the page.
        QCOMPARE(test->parentWidget(), submit->parentWidget());
        if (inlineWhen == 0) {
            QVERIFY(test->geometry().left() > submit->geometry().right());
        } else {
            QVERIFY(test->geometry().top() > submit->geometry().bottom());
        }

        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(tests, 0); // nothing to save yet: the form is locked
        form.setOnSave([]() -> QCoro::Task<> { co_return; });
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(tests, 1);
        // The extra button follows the form in three ways: without a save handler it ignores
        // clicks, while busy it is disabled, and in read-only mode it is hidden. The last two are
        // undone when the state ends.
        form.form().setBusy(true);
        QVERIFY(!test->isEnabled());
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(tests, 1);
        form.form().setBusy(false);
        QVERIFY(test->isEnabled());
        form.setReadOnly(true);
        QVERIFY(!test->isVisible());
        form.setReadOnly(false);
        QVERIFY(test->isVisible());
    }

    void eachBlockKeepsItsGapAboveWhileShown()
    {
        ProviderContainer container;
        AdminFormScaffold form(QStringLiteral("Start"), QStringLiteral("Save"));
        form.addField(QStringLiteral("key"), QStringLiteral("Key"));
        auto *intro = new QLabel(QStringLiteral("Intro"));
        form.addAbove(intro);
        form.placeSubmitInline();
        auto *note = new QLabel(QStringLiteral("Note"));
        form.addBelow(note);
        // Two gaps are set by hand. The 16 expected above the submit button is not set here, so it
        // is what the form gives that block by itself.
        form.setGapAbove(&form.form(), 8);
        form.setGapAbove(note, 10);
        form.resize(600, 600);
        form.show();
        FormFrame *card = &form.form();
        QuibButton *submit = card->submitButton();
        const auto gapAbove = [](const QWidget *upper, const QWidget *lower) {
            // QRect::bottom() is the last row inside the widget, hence the extra 1: an upper block
            // ending at row 99 and a lower one starting at 108 have 108 - 99 - 1 = 8 free rows
            // between them.
            return lower->geometry().top() - upper->geometry().bottom() - 1;
        };
        QTRY_COMPARE(gapAbove(intro, card), 8);
        QCOMPARE(gapAbove(card, submit), 16);
        QCOMPARE(gapAbove(submit, note), 10);
        // A hidden block leaves no gap: the next one shown keeps its own, the first none.
        submit->hide();
        intro->hide();
        // With the submit button hidden, the note follows the card directly. Its own 10 applies,
        // not 16 + 10 = 26.
        QTRY_COMPARE(gapAbove(card, note), 10);
        // With the intro hidden the card is the first block shown, so its gap of 8 is dropped and
        // it starts at the top of the contents.
        QCOMPARE(card->geometry().top(), intro->parentWidget()->contentsRect().top());
    }

    void aConfirmedSaveGoesBusyOnlyOnceAgreed_data()
    {
        QTest::addColumn<QString>("answer"); // empty: the form has nothing to ask
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing to ask") << QString() << false;
        QTest::newRow("declined") << QStringLiteral("promptCancel") << false;
        QTest::newRow("agreed, taken") << QStringLiteral("promptConfirm") << false;
        QTest::newRow("agreed, refused") << QStringLiteral("promptConfirm") << true;
    }

    void aConfirmedSaveGoesBusyOnlyOnceAgreed()
    {
        QFETCH(QString, answer);
        QFETCH(bool, refused);
        TestApp app;
        ShownNavigator shown;
        auto *form = new AdminFormScaffold(QStringLiteral("Start date"), QStringLiteral("Save"),
            { .where = FormFrame::Failures::Where::errorSlot });
        FormField *amount = form->addField(QStringLiteral("amount"), QStringLiteral("Amount"));
        Sent sent;
        // This runs when the form is submitted and decides what happens next: std::nullopt means
        // that nothing is asked and nothing is sent, otherwise the result carries both the
        // question and the function that sends.
        form->setOnConfirmedSave([&, form = QPointer(form)]() -> std::optional<AdminConfirmedSave> {
            if (answer.isEmpty()) {
                return std::nullopt;
            }
            // The title and the value to send are both taken from the field now. With 42 submitted
            // and 43 typed while the prompt is open, the question names 42 and 42 is sent.
            return AdminConfirmedSave { .confirm
                = { .title = QStringLiteral("Count from ") + amount->text(),
                    .message = QStringLiteral("Sure?"),
                    .confirmLabel = QStringLiteral("Save") },
                .send = [form, sent = &sent, value = amount->text(), refused] {
                    return recordSave(form, sent, value, refused);
                } };
        });
        bool changed = false;
        openThen(form, &shown.navigator, [&changed](bool result) { changed = result; });
        QTRY_VERIFY(amount->isVisible());
        amount->setText(QStringLiteral("42"));
        form->form().submit();
        if (answer.isEmpty()) {
            // One turn of the event loop gives a prompt the chance to appear, so that its absence
            // afterwards means something.
            QTest::qWait(0);
            QVERIFY(!shown.prompt());
        } else {
            QTRY_VERIFY(shown.prompt());
            QVERIFY(!form->isBusy()); // not while the user is still deciding
            // What was asked about is what goes, whatever is typed meanwhile.
            amount->setText(QStringLiteral("43"));
            shown.answer(answer.toLatin1().constData());
        }
        const bool agreed = answer == QStringLiteral("promptConfirm");
        if (agreed && !refused) {
            QTRY_VERIFY(changed);
            QVERIFY(shown.noticeShown(QStringLiteral("Saved.")));
        } else if (refused) {
            // A refusal must cost the user nothing: the form is still on top, no longer busy,
            // shows the reason and keeps the 43 typed during the prompt.
            QTRY_COMPARE(form->form().error(), QStringLiteral("That day is closed."));
            QVERIFY(!form->isBusy());
            QCOMPARE(shown.navigator.top(), form);
            QCOMPARE(amount->text(), QStringLiteral("43"));
        } else {
            QVERIFY(!form->isBusy());
            QCOMPARE(shown.navigator.top(), form);
        }
        QCOMPARE(sent.values, agreed ? QStringList { QStringLiteral("42") } : QStringList());
        // When nothing was sent the flag still has its initial false, so one comparison with
        // agreed covers the four rows.
        QCOMPARE(sent.busyWhenSent, agreed);
    }

    void sheetAnswersOrSaves_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariant>("answer");
        // The kind selects how the sheet finishes: 0 returns the typed text, 1 saves successfully
        // and answers true, 2 has its save refused and gets no answer.
        QTest::newRow("answers what was typed") << 0 << QVariant(QStringLiteral("Algebra"));
        QTest::newRow("a save the server took") << 1 << QVariant(true);
        QTest::newRow("a refused save stays") << 2 << QVariant();
    }

    void sheetAnswersOrSaves()
    {
        QFETCH(int, kind);
        QFETCH(QVariant, answer);
        QWidget window;
        window.resize(600, 700);
        window.show();
        auto *sheet
            = new AdminFormSheet(QStringLiteral("New category"), QStringLiteral("categoryHeading"),
                { .submitLabel = QStringLiteral("Save"),
                    .failures = { .where = FormFrame::Failures::Where::errorSlot } });
        FormField *name = sheet->form().addField(QStringLiteral("name"), QStringLiteral("Name"),
            { form_rules::filled(QStringLiteral("Required")) });
        sheet->typeFirstIn(name);
        int sends = 0;
        if (kind == 0) {
            // The text is read when the sheet asks for its answer, not when this is set, so the
            // caller receives "Algebra" although the field is still empty here.
            sheet->setAnswer([name] { return QVariant(name->text()); });
        } else {
            sheet->setOnSave([&sends, kind]() -> QCoro::Task<> {
                ++sends;
                if (kind == 2) {
                    throw ApiException(QStringLiteral("That name is taken."), 422);
                }
                co_return;
            });
        }
        bool done = false;
        QVariant answered;
        const auto ask = [&]() -> QCoro::Task<> {
            answered = co_await AdminFormSheet::open(&window, sheet);
            done = true;
        };
        QCoro::Task<> asking = ask();
        // Focus in the name field shows that the sheet is open and that typeFirstIn() took effect,
        // so the wait serves as the starting point for the steps below.
        QTRY_COMPARE(QApplication::focusWidget(), name->input());

        sheet->form().submit(); // the rule holds back an empty name
        QCOMPARE(name->error(), QStringLiteral("Required"));
        QTest::keyClicks(name->input(), QStringLiteral("Algebra"));
        sheet->form().submit();
        if (kind == 2) {
            QTRY_COMPARE(sheet->form().error(), QStringLiteral("That name is taken."));
            QVERIFY(!done && !sheet->form().isBusy());
            QCOMPARE(name->text(), QStringLiteral("Algebra"));
            // A refused save leaves the sheet open and its caller waiting. Closing it by hand ends
            // the wait, and the answer is then an invalid QVariant, as the third row expects.
            BottomSheet::closeSheetOf(sheet);
        }
        QTRY_VERIFY(done);
        QCOMPARE(answered, answer);
        // The sheet is submitted twice, but the first attempt had an empty name and stopped at the
        // rule. A saving sheet therefore sends once, and an answering one not at all.
        QCOMPARE(sends, kind == 0 ? 0 : 1);
    }
};

ZELQA_TEST(AdminFormScaffoldTest);
#include "admin_form_scaffold_test.moc"
