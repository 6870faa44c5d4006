/*
 * Checks that a monospace view shows its text unchanged and read-only, one laid-out line for each
 * line of text, scrolling sideways and not wrapping. The view is made narrower but keeps the
 * height it was built with, which must already fit its lines.
 */
#include "support/test_registry.h"
#include "widgets/monospace_text_view.h"

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

class MonospaceTextViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesStayWholeAndUnwrapped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("sideways");
        QTest::newRow("short lines") << "#0 a.php(1)\n#1 b.php(2)\n#2 {main}" << 3 << false;
        // Four hundred characters cannot fit in 360 pixels, so this row needs a sideways scroll
        // range.
        QTest::newRow("a long line scrolls sideways")
                << QStringLiteral("#0 ") + QString(400, u'x') + QStringLiteral("\n#1 {main}") << 2
                << true;
        QTest::newRow("markup stays text") << "<b>bold</b> &amp;" << 1 << false;
    }

    void linesStayWholeAndUnwrapped()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, sideways);
        QWidget window;
        window.resize(400, 600);
        auto *view = new MonospaceTextView(text, &window);
        view->resize(360, view->height());
        window.show();
        QCOMPARE(view->toPlainText(), text);
        QCOMPARE(view->document()->lineCount(), lines); // one line per line: no wrapping
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            // The line height is set on each block, so one that missed the format would show here.
            QCOMPARE(block.blockFormat().lineHeight(), qreal(MonospaceTextView::kLineHeight));
        }
        // Retried, because the scroll range is known only once the shown view has been laid out.
        QTRY_COMPARE(view->horizontalScrollBar()->maximum() > 0, sideways);
        QCOMPARE(view->verticalScrollBar()->maximum(), 0); // as tall as its lines
        QVERIFY(view->isReadOnly());
    }
};

ZELQA_TEST(MonospaceTextViewTest);
#include "monospace_text_view_test.moc"
