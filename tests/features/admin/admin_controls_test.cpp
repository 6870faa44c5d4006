/*
 * Drives the admin widgets as a user would, with simulated clicks and key presses, and checks both
 * what they show and what they report back. Each check builds its own widgets locally, so none
 * relies on another having run. Callbacks handed to the widgets append to local lists or bump a
 * counter, which are then compared with the visible state. Where a slot has a partner ending in
 * _data, Qt Test runs the partner first and then the check once per row of its table.
 */
#include "features/admin/admin_common.h"
#include "features/admin/admin_form_kit.h"
#include "support/test_registry.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_badge.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

// Qt Test finds tests through the meta-object, so a new one must be a private slot, and a table's
// name must be its check's name plus _data.
class AdminControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The caller owns the selection: a tap only calls the callback, and the checked chip moves
    // only through setSelected().
    void filterBarShowsTheCallersChoiceAndReportsEveryTap()
    {
        // Declared before the bar, whose callback holds it by reference, so it is destroyed after
        // the bar.
        QList<AdminFilterKey> tapped;
        AdminFilterBar bar({ { std::nullopt, QStringLiteral("All") },
                               { QStringLiteral("pending"), QStringLiteral("Pending") },
                               { QStringLiteral("approved"), QStringLiteral("Approved") } },
            std::nullopt, [&](const AdminFilterKey &key) { tapped << key; });
        bar.show();
        // Asks for chips() afresh on every call, so no chip pointer is kept across setSelected().
        const auto checked = [&] {
            QList<bool> states;
            for (QAbstractButton *chip : bar.chips()) {
                states << chip->isChecked();
            }
            return states;
        };
        QCOMPARE(checked(), (QList<bool> { true, false, false })); // the absent key is "All"

        // A checkable button normally flips when clicked, so this tap could leave "All" unchecked.
        // It must stay checked and still be reported, as the absent key.
        QTest::mouseClick(bar.chips()[0], Qt::LeftButton); // the chosen one again
        QTest::mouseClick(bar.chips()[1], Qt::LeftButton);
        QCOMPARE(tapped, (QList<AdminFilterKey> { std::nullopt, QStringLiteral("pending") }));
        QCOMPARE(checked(), (QList<bool> { true, false, false })); // until the caller stores it

        bar.setSelected(QStringLiteral("pending"));
        QCOMPARE(checked(), (QList<bool> { false, true, false }));
        // Space presses a focused button, so this covers choosing a chip from the keyboard.
        bar.chips()[2]->setFocus();
        QTest::keyClick(bar.chips()[2], Qt::Key_Space);
        QCOMPARE(tapped.last(), AdminFilterKey(QStringLiteral("approved")));
    }

    // A bar in a padded column starts its chips at the column's edge, like the cards beside
    // it; one over a list keeps the list's margin. Either way, wrapping or scrolling.
    void filterBarFlushLinesUpItsFirstChip_data()
    {
        QTest::addColumn<bool>("wrapping");
        QTest::addColumn<bool>("flush");
        QTest::addColumn<int>("left");
        // Only flush decides the left edge, 16 or 0; the layout mode must make no difference.
        QTest::newRow("scrolling") << false << false << 16;
        QTest::newRow("scrolling, flush") << false << true << 0;
        QTest::newRow("wrapping") << true << false << 16;
        QTest::newRow("wrapping, flush") << true << true << 0;
    }

    void filterBarFlushLinesUpItsFirstChip()
    {
        QFETCH(bool, wrapping);
        QFETCH(bool, flush);
        QFETCH(int, left);
        AdminFilterBar bar({ { std::nullopt, QStringLiteral("All") },
                               { QStringLiteral("added"), QStringLiteral("Added") } },
            std::nullopt, {});
        // Set before the layout changes, so the check also shows that the flush choice survives
        // the chips being laid out again.
        bar.setFlush(flush);
        bar.setWrapping(wrapping); // lays the chips anew
        bar.resize(400, bar.heightForWidth(400));
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // Mapped into the bar's coordinates because a chip's own x() is relative to its direct
        // parent, which need not be the bar.
        QCOMPARE(bar.chips()[0]->mapTo(&bar, QPoint(0, 0)).x(), left);
    }

    void rowCaptionWidensFrom700Pixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("caption");
        // The two rows sit on either side of the switch: 699 is the last width with the 120 pixel
        // caption, 700 the first with 260.
        QTest::newRow("699") << 699 << 120;
        QTest::newRow("700") << 700 << 260;
    }

    void rowCaptionWidensFrom700Pixels()
    {
        QFETCH(int, width);
        QFETCH(int, caption);
        AdminRow row(QStringLiteral("Email"), QString());
        row.resize(width, 40);
        // Qt holds back a hidden widget's resize event until it is shown, so the caption is
        // measured only after this.
        row.show();
        QCOMPARE(row.captionLabel()->width(), caption);
        QCOMPARE(row.valueLabel()->text(), QString()); // blank, with no stand-in
        // Plain text makes a value containing markup appear literally instead of being rendered.
        QCOMPARE(row.valueLabel()->textFormat(), Qt::PlainText);
    }

    // A word wider than the caption's column cannot wrap: the caption shortens with an
    // ellipsis, whole in its tooltip, rather than show a letter cut in half. Words that wrap
    // stay whole.
    void rowCaptionShortensAWordTooWideForItsColumn_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shortened");
        const QString address = QStringLiteral("amina.mwanaisha@example.com");
        // The address has no space to break at. At 400 the caption column is the narrow 120 and it
        // must shorten; at 800 the column is 260 and it fits.
        QTest::newRow("address, narrow") << address << 400 << true;
        QTest::newRow("address, wide") << address << 800 << false;
        QTest::newRow("words, narrow")
            << QStringLiteral("Money counted in each account that day") << 400 << false;
    }

    void rowCaptionShortensAWordTooWideForItsColumn()
    {
        QFETCH(QString, caption);
        QFETCH(int, width);
        QFETCH(bool, shortened);
        AdminRow row(caption, QStringLiteral("Android"));
        row.resize(width, 80);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QLabel *shown = row.captionLabel();
        QCOMPARE(shown->text() != caption, shortened);
        QCOMPARE(shown->toolTip(), shortened ? caption : QString());
        if (shortened) {
            QVERIFY(shown->text().endsWith(QChar(0x2026)));
            QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->width());
        }
    }

    void statusDropdownShowsWhatTheFormWouldSave_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("current");

        const QStringList usual { QStringLiteral("Draft"), QStringLiteral("Published"),
            QStringLiteral("Archived") };
        QTest::newRow("an option") << "published" << usual << "Published";
        // A value outside the options gets its own entry at the front, first letter capitalised,
        // so the dropdown doesn't appear to hold "Draft" while the form would save "in_review". An
        // empty value gets a dash in the same place.
        QTest::newRow("not an option")
            << "in_review"
            << QStringList { QStringLiteral("In_review"), QStringLiteral("Draft"),
                   QStringLiteral("Published"), QStringLiteral("Archived") }
            << "In_review";
        QTest::newRow("empty") << ""
                               << QStringList { QStringLiteral("—"), QStringLiteral("Draft"),
                                      QStringLiteral("Published"), QStringLiteral("Archived") }
                               << "—";
    }

    void statusDropdownShowsWhatTheFormWouldSave()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, shown);
        QFETCH(QString, current);

        QStringList reported;
        StatusDropdown dropdown(value, [&](const QString &word) { reported << word; },
            { QStringLiteral("draft"), QStringLiteral("published"), QStringLiteral("archived") });
        QStringList labels;
        for (int i = 0; i < dropdown.count(); ++i) {
            labels << dropdown.itemText(i);
        }
        QCOMPARE(labels, shown);
        QCOMPARE(dropdown.currentText(), current);
        // value() gives back the raw word, not the label, and filling the dropdown must not count
        // as a user's choice.
        QCOMPARE(dropdown.value(), value);
        QVERIFY(reported.isEmpty());

        dropdown.show();
        dropdown.setFocus();
        QTest::keyClick(&dropdown, Qt::Key_End); // the last option, "archived"
        QCOMPARE(reported, QStringList { QStringLiteral("archived") });
        // Stores the choice as the caller would. For "in_review" the count falls from four entries
        // to three.
        dropdown.setValue(QStringLiteral("archived"));
        QCOMPARE(dropdown.count(), 3); // the stand-in entry goes once the value is an option
    }

    // Unlike the filter bar, the switch keeps its own state: the first click turns it on and the
    // second, with no setter called between, turns it off. Two entries also show that a click on
    // the toggle isn't reported twice.
    void featuredSwitchReportsTheNewState()
    {
        QList<bool> reported;
        FeaturedSwitch row(false, [&](bool on) { reported << on; });
        row.resize(400, 60);
        row.show();
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(20, 20)); // on the title
        QTest::mouseClick(row.toggle(), Qt::LeftButton);
        QCOMPARE(reported, (QList<bool> { true, false }));
    }

    void datePickerOpensWithinItsRange_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        const QDate first(2020, 1, 1);
        const QDate last(2100, 1, 1);
        QTest::newRow("inside") << QDate(2024, 5, 17) << QDate(2024, 5, 17);
        // Dates outside the range move to the nearest end, so 2019-12-31 opens on 2020-01-01.
        QTest::newRow("before the first") << QDate(2019, 12, 31) << first;
        QTest::newRow("after the last") << QDate(2101, 3, 1) << last;
        // A null date opens on today.
        QTest::newRow("none") << QDate() << QDate::currentDate();
    }

    void datePickerOpensWithinItsRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        AdminDateDialog dialog(initial, QDate(2020, 1, 1), QDate(2100, 1, 1));
        QCOMPARE(dialog.selectedDate(), shown);
        QCOMPARE(dialog.calendar()->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(dialog.calendar()->maximumDate(), QDate(2100, 1, 1));
    }

    void formScaffoldDeletesOnlyWhenAskedAndNotWhileBusy()
    {
        ProviderContainer container;
        QWidget window;
        window.resize(900, 700);
        // Allocated with new because the window becomes its parent and deletes it.
        auto *form = new AdminFormScaffold(QStringLiteral("Edit plan"), QStringLiteral("Save"));
        form->setParent(&window);
        form->resize(window.size());
        window.show();
        QVERIFY(!form->deleteButton());

        QStringList reasons;
        form->setOnDelete({ .title = QStringLiteral("Delete plan?"),
            .message = QStringLiteral("This cannot be undone."),
            .work = [&reasons](QString reason) -> QCoro::Task<> {
                // The co_return below makes this lambda a coroutine, as its QCoro::Task<> return
                // type requires.
                reasons << reason;
                co_return;
            } });
        QToolButton *bin = form->deleteButton();
        QVERIFY(bin && bin->isVisibleTo(form) && bin->isEnabled());

        // Finds the open prompt through its title label, then climbs to the sheet holding the
        // buttons. It polls, since the sheet may not exist as soon as the bin is clicked.
        const auto answer = [&](const char *button) {
            BottomSheet *sheet = nullptr;
            QTRY_VERIFY((sheet
                = BottomSheet::of(window.findChild<QWidget *>(QStringLiteral("promptTitle")))));
            QTest::mouseClick(
                sheet->findChild<QuibButton *>(QLatin1String(button)), Qt::LeftButton);
        };
        QTest::mouseClick(bin, Qt::LeftButton);
        answer("promptCancel");
        // Waits for the cancelled sheet to go, so the next answer() can't pick up the old one.
        QTRY_VERIFY(!window.findChild<BottomSheet *>());
        QVERIFY(reasons.isEmpty());
        QTest::mouseClick(bin, Qt::LeftButton);
        answer("promptConfirm");
        // Confirming runs the work exactly once, here with an empty reason.
        QTRY_COMPARE(reasons, QStringList { QString() });

        form->form().setBusy(true); // a save runs
        QVERIFY(bin->isVisibleTo(form) && !bin->isEnabled());
    }

    void formScaffoldSavesOnlyWhatPassesItsRules()
    {
        AdminFormScaffold form(QStringLiteral("New plan"), QStringLiteral("Save"));
        FormField *name = form.addField(QStringLiteral("name"), QStringLiteral("Name"),
            { form_rules::filled(QStringLiteral("Required")) },
            QStringLiteral("Shown to customers"));
        QCOMPARE(name->helpLabel()->text(), QStringLiteral("Shown to customers"));
        int saves = 0;
        form.setOnSave([&saves]() -> QCoro::Task<> {
            ++saves;
            co_return;
        });
        form.show();
        // With the name still empty the rule fails, so the save callback is not reached and the
        // field shows the rule's message.
        QTest::mouseClick(form.form().submitButton(), Qt::LeftButton);
        QCOMPARE(saves, 0);
        QCOMPARE(name->error(), QStringLiteral("Required"));
        name->setText(QStringLiteral("Monthly"));
        QTest::mouseClick(form.form().submitButton(), Qt::LeftButton);
        // Polls because the save is a coroutine; once it has finished, the form must no longer be
        // busy.
        QTRY_COMPARE(saves, 1);
        QVERIFY(!form.isBusy());
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing.
ZELQA_TEST(AdminControlsTest);
#include "admin_controls_test.moc"
