/*
 * Checks ProgressLine's two static mappings, from a percentage to the filled share and to the
 * colour, with one table feeding both.
 */
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/progress_line.h"

#include <QTest>

class ProgressLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shareAndColour_data()
    {
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<double>("share");
        QTest::addColumn<QColor>("color");

        // The share is the percentage over 100, held between 0 and 1: 40 gives 0.4 and 150 gives
        // 1.0. At 100 the colour is already the success one.
        QTest::newRow("below zero: empty, indigo") << qint64(-5) << 0.0 << ThemeColors::primary;
        QTest::newRow("under way: indigo") << qint64(40) << 0.4 << ThemeColors::primary;
        QTest::newRow("done: full, green") << qint64(100) << 1.0 << ThemeColors::success;
        QTest::newRow("beyond: full, green") << qint64(150) << 1.0 << ThemeColors::success;
    }

    void shareAndColour()
    {
        QFETCH(qint64, percent);
        QFETCH(double, share);
        QFETCH(QColor, color);

        QCOMPARE(ProgressLine::shareOf(percent), share);
        QCOMPARE(ProgressLine::colorFor(percent), color);
    }
};

ZELQA_TEST(ProgressLineTest);
#include "progress_line_test.moc"
