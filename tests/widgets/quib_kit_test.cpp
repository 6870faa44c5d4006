/*
 * Checks the small building blocks QuibStatusBadge, QuibButton and QuibCard. The badge derives a
 * colour and a label from a status word, tested first through its static functions and then on a
 * built badge. The button is checked for when it reacts, what it paints and how large it is,
 * depending on its action and busy state. The card is examined the way a screen reader meets it,
 * through its accessible interface.
 */
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_badge.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/spinner.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>

class QuibKitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusBadge_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QuibAppearance>("appearance");
        QTest::addColumn<QString>("label");

        // The label splits the word at underscores and blanks, raises the first letter of each
        // piece and joins the pieces with blanks. Empty pieces are kept, so "a__b" becomes "A  B"
        // with two blanks and "draft_" ends in one. The other letters stay as they are, so "PAID"
        // is not lowered.
        QTest::newRow("success") << "paid" << QuibAppearance::success << "Paid";
        QTest::newRow("warning word with underscore")
            << "expiring_soon" << QuibAppearance::warning << "Expiring Soon";
        // The colour lookup ignores case; an unknown or empty word falls back to neutral.
        QTest::newRow("mixed case finds its colour")
            << "Expiring_Soon" << QuibAppearance::warning << "Expiring Soon";
        QTest::newRow("capitals kept") << "PAID" << QuibAppearance::success << "PAID";
        QTest::newRow("danger") << "cancelled" << QuibAppearance::danger << "Cancelled";
        QTest::newRow("info") << "renewed" << QuibAppearance::info << "Renewed";
        QTest::newRow("unknown word") << "on_hold" << QuibAppearance::neutral << "On Hold";
        QTest::newRow("empty") << "" << QuibAppearance::neutral << "";
        QTest::newRow("empty middle piece") << "a__b" << QuibAppearance::neutral << "A  B";
        QTest::newRow("blanks split too")
            << "in progress" << QuibAppearance::neutral << "In Progress";
        QTest::newRow("trailing underscore") << "draft_" << QuibAppearance::neutral << "Draft ";
    }

    void statusBadge()
    {
        QFETCH(QString, word);
        QFETCH(QuibAppearance, appearance);
        QFETCH(QString, label);
        QCOMPARE(QuibStatusBadge::appearanceFor(word), appearance);
        QCOMPARE(QuibStatusBadge::labelFor(word), label);
        const QuibStatusBadge badge(word);
        QCOMPARE(badge.text(), label);
        QCOMPARE(badge.appearance(), appearance);
    }

    void buttonReactsOnlyWithActionAndNotBusy_data()
    {
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("reacts");

        QTest::newRow("action") << true << false << true;
        QTest::newRow("action, busy") << true << true << false;
        QTest::newRow("no action") << false << false << false;
        QTest::newRow("no action, busy") << false << true << false;
    }

    void buttonReactsOnlyWithActionAndNotBusy()
    {
        QFETCH(bool, withAction);
        QFETCH(bool, busy);
        QFETCH(bool, reacts);

        int pressed = 0;
        // Left empty, the function counts as no action, and the button is then disabled from the
        // start.
        std::function<void()> action;
        if (withAction) {
            action = [&pressed] { ++pressed; };
        }
        QuibButton button(QStringLiteral("Save"), action, QuibVariant::primary, {}, busy);
        button.resize(button.sizeHint());
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        // A reacting button is pressed four times, by mouse, click(), Return and Space, so the
        // counter must reach 4. On a disabled one the first two are tried and must do nothing.
        QTest::mouseClick(&button, Qt::LeftButton);
        button.click();
        if (button.isEnabled()) { // keys cannot reach a button that does not react
            button.setFocus();
            QTest::keyClick(&button, Qt::Key_Return);
            QTest::keyClick(&button, Qt::Key_Space);
        }
        QCOMPARE(pressed, reacts ? 4 : 0);
        QCOMPARE(button.isEnabled(), reacts);

        // Busy shows only the spinner, in the variant's text colour.
        auto *spinner = button.findChild<Spinner *>();
        // The spinner exists in either state and is merely hidden when idle, so its visibility is
        // what tells busy apart.
        QVERIFY(spinner);
        QCOMPARE(spinner->isVisible(), busy);
    }

    void buttonKeepsItsColoursWhenItCannotBePressed_data()
    {
        QTest::addColumn<QuibVariant>("variant");
        QTest::addColumn<QColor>("fill");

        QTest::newRow("primary") << QuibVariant::primary << QColor(ThemeColors::primary);
        QTest::newRow("danger") << QuibVariant::danger << QColor(ThemeColors::danger);
        QTest::newRow("success") << QuibVariant::success << QColor(ThemeColors::success);
        QTest::newRow("secondary") << QuibVariant::secondary << QColor(ThemeColors::background);
    }

    void buttonKeepsItsColoursWhenItCannotBePressed()
    {
        QFETCH(QuibVariant, variant);
        QFETCH(QColor, fill);

        QuibButton active(
            QStringLiteral("Go"), [] {}, variant);
        // Same variant, no action: although disabled, it has to paint the same fill as the active
        // one, not a greyed one.
        QuibButton inert(QStringLiteral("Go"), {}, variant);
        QVERIFY(!inert.isEnabled());
        for (QuibButton *button : { &active, &inert }) {
            button->resize(120, 44);
            const QImage image = button->grab().toImage();
            // Away from the label and the rounded corners.
            const QPoint probe(10, 22);
            // The grabbed image is in device pixels, so the logical probe is scaled: at a ratio of
            // 2, (10, 22) reads pixel (20, 44).
            QCOMPARE(QColor(image.pixel(probe * image.devicePixelRatio())), fill);
        }
    }

    void buttonBusyKeepsItsSize()
    {
        // A lambda that does nothing still counts as an action; without one the button would not
        // be enabled at the end.
        QuibButton button(QStringLiteral("Sign in"), [] {});
        const QSize idle = button.sizeHint();
        button.setBusy(true);
        // An unchanged size hint keeps the surrounding layout from shifting when the button turns
        // busy.
        QCOMPARE(button.sizeHint(), idle);
        QCOMPARE(idle.height(), QuibButton::kMinHeight);
        button.setBusy(false);
        QVERIFY(button.isEnabled());
    }

    // A card that opens something is heard as a button, named by what it shows unless it was
    // named, and a screen reader's press runs it; a card without an action stays a plain pane.
    void cardWithAnActionIsAButtonThatPresses()
    {
        int taps = 0;
        auto *lines = new QWidget;
        new QLabel(QStringLiteral("<b>Physics</b>"), lines);
        new QLabel(QStringLiteral("12 papers"), lines);
        QuibCard card(lines, 16, [&taps] { ++taps; });
        // The interface is fetched once and kept, so the later checks also show that role, name
        // and actions follow changes made to the card.
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(&card);
        QCOMPARE(heard->role(), QAccessible::Button);
        // The name joins the label texts with a comma and drops the markup of the rich one.
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Physics, 12 papers"));
        card.setAccessibleName(QStringLiteral("Physics area"));
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Physics area"));
        QVERIFY(heard->actionInterface());
        QCOMPARE(heard->actionInterface()->actionNames().value(0),
            QAccessibleActionInterface::pressAction());
        heard->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 1);

        card.setOnTap({});
        QVERIFY(heard->role() != QAccessible::Button);
        QVERIFY(!heard->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // A press through the same interface once the action is gone must change nothing, so the
        // count stays at 1.
        heard->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(taps, 1);
    }
};

ZELQA_TEST(QuibKitTest);
#include "quib_kit_test.moc"
