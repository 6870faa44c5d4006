/*
 * Tests how a Markdown view treats text its writer controls: raw HTML, pictures, rules and links,
 * and how its height follows its width. Most tests build a view, size it, show it, and then look
 * at the document's text, at a grabbed image or at the links recorded. The link tests click
 * through clickLink() and read m_links, which init() creates anew for each data row. Clicks and
 * grabs need a laid-out view, so those tests wait until the window is exposed.
 */
#include "support/link_recorder.h"
#include "support/test_registry.h"
#include "theme/theme_colors.h"
#include "widgets/text/markdown_view.h"

#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace markdown_view_test {

// Clicks the link whose text is `text`, as a member would.
bool clickLink(MarkdownView &view, const QString &text)
{
    // A fragment is a run of text with one character format, so a link between plain words has a
    // fragment of its own. If "the data" did not become a link, it would merge with the words
    // around it, nothing would match, and the result would be false.
    QTextDocument *doc = view.document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text() != text) {
                continue;
            }
            QTextCursor cursor(doc);
            // One past the start puts the cursor behind the first character, inside the link and
            // not on its edge. cursorRect() answers in viewport coordinates, so the click goes to
            // the viewport.
            cursor.setPosition(fragment.position() + 1);
            const QPoint at = view.browser()->cursorRect(cursor).center();
            QTest::mouseClick(view.browser()->viewport(), Qt::LeftButton, {}, at);
            return true;
        }
    }
    return false;
}

// Takes in near reds too, so a picture whose colours shifted a little when drawn is still found.
bool hasRed(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                return true;
            }
        }
    }
    return false;
}

class MarkdownViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The recorder has to exist before a link is clicked; a new one for each row keeps addresses
    // from an earlier row out of the comparison.
    void init() { m_links.emplace(); }

    void cleanup() { m_links.reset(); }

    void rawHtmlShowsAsText()
    {
        MarkdownView view(QStringLiteral("Hello <b>bold</b> world\n\n<div>a block</div>\n\n"
                                         "**strong** stays Markdown"));
        const QString text = view.document()->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("<b>bold</b>")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<div>a block</div>")), qPrintable(text));
        // The stars are gone, so Markdown is still interpreted while the HTML tags stay as text.
        QVERIFY(text.contains(QStringLiteral("strong stays Markdown")));
    }

    // Neither a file: address nor a bare path is read from disk: nothing of the picture shows
    // and it takes no room.
    void imagesAreNeverLoaded_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("file: address") << true;
        QTest::newRow("bare path") << false;
    }

    void imagesAreNeverLoaded()
    {
        QFETCH(bool, asUrl);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("red.png"));
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The file must really be there and be red. Otherwise a missing picture would pass the
        // test without showing anything about the view.
        QVERIFY(picture.save(path));
        const QString address = asUrl ? QUrl::fromLocalFile(path).toString() : path;

        MarkdownView view(QStringLiteral("![secret](%1)").arg(address));
        view.resize(400, view.heightForWidth(400));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The picture is 160 pixels high, so a view that had loaded it at full size would not stay
        // below 100.
        QVERIFY(view.heightForWidth(400) < 100);
        QVERIFY(!hasRed(view.grab().toImage()));
    }

    // A rule spans the width between the paragraphs around it, also under a style sheet
    // (which the application always has).
    void horizontalRulesAreDrawn()
    {
        MarkdownView view(QStringLiteral("above\n\n---\n\nbelow"));
        view.setStyleSheet(QStringLiteral("QTextBrowser { background-color: white; }"));
        view.resize(300, view.heightForWidth(300));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QImage image = view.grab().toImage();
        int longest = 0;
        for (int y = 0; y < image.height(); ++y) {
            int run = 0;
            for (int x = 0; x < image.width(); ++x) {
                // Counts neighbouring pixels in the outline colour; another colour sets the run
                // back to 0. In an image 300 wide the longest run must exceed 225, which scattered
                // pixels of that colour would not reach.
                run = image.pixelColor(x, y) == ThemeColors::outline ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        QVERIFY2(longest > image.width() * 3 / 4, qPrintable(QString::number(longest)));
    }

    // An empty `opened` means that the click must open nothing.
    void onlyWebLinksReachTheBrowser_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("opened");

        QTest::newRow("https") << "Read [the data](https://example.org/data?x=1)."
                               << "https://example.org/data?x=1";
        QTest::newRow("http") << "Read [the data](http://example.org/d)."
                              << "http://example.org/d";
        QTest::newRow("file") << "Read [the data](file:///etc/passwd)."
                              << "";
        QTest::newRow("script") << "Read [the data](javascript:alert(1))."
                                << "";
        QTest::newRow("relative") << "Read [the data](notes/a.md)."
                                  << "";
        QTest::newRow("no address") << "Read [the data]()."
                                    << "";
    }

    void onlyWebLinksReachTheBrowser()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, opened);

        MarkdownView view(markdown);
        view.resize(400, 80);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const bool isLink = clickLink(view, QStringLiteral("the data"));
        // A link that should open has to be found and clicked. Where nothing is expected, the text
        // may have lost its link altogether, so a failed search is accepted.
        QVERIFY(isLink || opened.isEmpty());
        const QList<QUrl> expected
            = opened.isEmpty() ? QList<QUrl> {} : QList<QUrl> { QUrl(opened) };
        // The whole list is compared, so an address opened twice fails as well.
        QCOMPARE(m_links->opened, expected);
    }

    void inertLinksDoNothing()
    {
        MarkdownView view(QStringLiteral("Read [the data](https://example.org/data)."),
            { .selectable = false, .inertLinks = true });
        view.resize(400, 80);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The click has to land on the link first; without this check an empty record could just
        // mean that nothing was clicked.
        QVERIFY(clickLink(view, QStringLiteral("the data")));
        QVERIFY(m_links->opened.isEmpty());
    }

    // Views stacked in one column each take the height their text needs at the column's
    // width, so none is cut off and none scrolls.
    void heightFollowsWidth()
    {
        // Twelve sentences wrap to clearly more lines at 200 pixels than at 600, so the two
        // heights differ whatever the font.
        const QString paragraph
            = QStringLiteral("Households were sampled in two stages. ").repeated(12);
        QWidget column;
        auto *layout = new QVBoxLayout(&column);
        auto *first = new MarkdownView(paragraph);
        auto *second = new MarkdownView(QStringLiteral("# Title\n\n- one\n- two\n\n") + paragraph);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addStretch(1);
        QVERIFY(first->heightForWidth(200) > first->heightForWidth(600));

        // The column is higher than the text should need and the stretch takes the rest, so the
        // layout has no reason to squeeze a view.
        column.resize(260, 2000);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        for (MarkdownView *view : { first, second }) {
            // The layout may settle after the window is exposed, hence the retry. A scroll range
            // of 0 then shows that the text fits.
            QTRY_COMPARE(view->height(), view->heightForWidth(view->width()));
            QCOMPARE(view->browser()->verticalScrollBar()->maximum(), 0);
        }
    }

private:
    std::optional<LinkRecorder> m_links;
};

// Stands inside the namespace because the test class is declared there.
ZELQA_TEST(MarkdownViewTest);

} // namespace markdown_view_test

#include "markdown_view_test.moc"
