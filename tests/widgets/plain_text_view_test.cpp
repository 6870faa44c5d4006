/*
 * Checks that PlainTextView shows its text verbatim and read-only, with the line height, font and
 * wrapping its Look asks for, while the application-wide theme is applied. The table runs through
 * two looks, an unwrapped monospace one and a wrapped one. The results are measured on the
 * laid-out document and the scroll bars, which may settle some time after the window is shown,
 * hence the retrying checks.
 */
#include "support/test_registry.h"
#include "theme/app_theme.h"
#include "widgets/text/plain_text_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

namespace {

// As the error log page shows a stack trace and the contact page a visitor's message.
const PlainTextView::Look kTrace {
    .monospace = true, .lineHeight = 1.5, .pixelSize = 12, .wrap = false
};
const PlainTextView::Look kMessage { .lineHeight = 1.5 };

} // namespace

class PlainTextViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The theme styles every text field; the view's own look has to win over it.
    void initTestCase() { AppTheme::apply(*qApp, AppTheme::light()); }
    // The style sheet sits on the application, which outlives this test object, so it is cleared
    // to keep it from styling whatever runs next in the process.
    void cleanupTestCase() { qApp->setStyleSheet(QString()); }

    void linesStayWholeWrappedOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<bool>("sideways");
        // 403 characters cannot fit into a view 360 pixels wide, so the line has to either scroll
        // or wrap.
        const QString longLine = QStringLiteral("#0 ") + QString(400, u'x');
        QTest::newRow("short lines")
            << "#0 a.php(1)\n#1 b.php(2)\n#2 {main}" << true << 3 << false << false;
        QTest::newRow("a long line scrolls sideways")
            << longLine + QStringLiteral("\n#1 {main}") << true << 2 << false << true;
        QTest::newRow("markup stays text") << "<b>bold</b> &amp;" << true << 1 << false << false;
        QTest::newRow("a long line in a message wraps")
            << longLine + QStringLiteral("\nsecond") << false << 2 << true << false;
    }

    void linesStayWholeWrappedOnlyWhenAsked()
    {
        QFETCH(QString, text);
        QFETCH(bool, trace);
        QFETCH(int, lines);
        QFETCH(bool, wrapped);
        QFETCH(bool, sideways);
        const PlainTextView::Look look = trace ? kTrace : kMessage;
        QWidget window;
        window.resize(400, 600);
        auto *view = new PlainTextView(text, look, &window);
        view->resize(360, view->height());
        window.show();
        QCOMPARE(view->toPlainText(), text);
        QCOMPARE(view->document()->blockCount(), lines);
        // The document's own line count is its block count here: count the laid-out lines.
        const auto laidOut = [view] {
            int count = 0;
            for (QTextBlock block = view->document()->begin(); block.isValid();
                 block = block.next()) {
                count += block.layout()->lineCount();
            }
            return count;
        };
        // Wrapping shows as more laid-out lines than blocks: the long message has 2 blocks but
        // more than 2 lines, while an unwrapped trace gives equal counts.
        QTRY_COMPARE(laidOut() > lines, wrapped);
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            // Block formats hold a proportional line height as a percentage, so 1.5 becomes 150.
            QCOMPARE(block.blockFormat().lineHeight(), look.lineHeight * 100);
        }
        QTRY_COMPARE(view->horizontalScrollBar()->maximum() > 0, sideways);
        QTRY_COMPARE(view->verticalScrollBar()->maximum(), 0); // as tall as its lines
        QVERIFY(view->isReadOnly());
        QCOMPARE(QFontInfo(view->font()).pixelSize(), look.pixelSize);
        if (look.monospace) {
            QCOMPARE(view->font().family(),
                QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        }
    }
};

ZELQA_TEST(PlainTextViewTest);
#include "plain_text_view_test.moc"
