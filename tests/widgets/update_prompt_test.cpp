/*
 * Drives the update prompt from a faked manifest reply to the URL it opens. `offering` builds the
 * manifest, a FakeServer serves it, and `optionsFor` points the check at that server. The prompt
 * is then found by object name and answered like a user would, while `openUrl` collects what would
 * have gone to the browser. The remaining tests cover a window that is not shown and the rule that
 * a check is scheduled once per process.
 */
#include "support/run_task.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/prompts/update_prompt.h"

#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;

namespace update_prompt_test {

UpdatePrompt::Options optionsFor(const FakeServer &server, QWidget *window = nullptr)
{
    UpdatePrompt::Options options;
    // The callable holds a QPointer, so it returns null when no window was given or once the
    // window is destroyed.
    options.window = [window = QPointer<QWidget>(window)] { return window.data(); };
    options.delay = 10ms;
    options.check.manifestUrl = server.baseUrl() + QStringLiteral("/app/latest");
    // Must match the platform key that `offering` writes, or the manifest has no entry for this
    // check.
    options.check.platform = QStringLiteral("linux");
    options.check.connectTimeout = 2s;
    options.check.receiveTimeout = 2s;
    return options;
}

QByteArray offering(const char *version, const char *url = "https://example.org/download")
{
    // Pairs that start with a string become JSON objects, so version 1.4.0 ends up under
    // platforms, then linux, beside its url.
    const nlohmann::json entry { { "version", version }, { "url", url } };
    return QByteArray::fromStdString(
        nlohmann::json { { "platforms", { { "linux", entry } } } }.dump());
}

QDialog *findPrompt(QWidget &window)
{
    return window.findChild<QDialog *>(QStringLiteral("updatePrompt"));
}

} // namespace update_prompt_test

using namespace update_prompt_test;

class UpdatePromptTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // QDesktopServices calls this by name through the meta-object, so it must stay a slot that
    // takes one QUrl.
    void openUrl(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void promptAnswers_data()
    {
        QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
        QTest::addColumn<bool>("opens");

        QTest::newRow("Update") << "Update" << true;
        QTest::newRow("Later") << "Later" << false;
        QTest::newRow("dismissed") << "Escape" << false;
    }

    void promptAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, opens);

        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.4.0", "https://example.org/zelqa"), "application/json"));
        QWidget window;
        window.show();
        // The rows share one test object, so a URL opened in an earlier row would still be listed
        // here.
        m_opened.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");

        // Started but not yet waited for: the flow cannot finish until the test has answered the
        // prompt below.
        auto run = UpdatePrompt::run(optionsFor(server, &window));
        // The prompt comes after the 10 ms delay and the server's reply, so it is looked up afresh
        // on each try.
        QTRY_VERIFY(findPrompt(window) && findPrompt(window)->isVisible());
        QDialog *prompt = findPrompt(window);
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("updateTitle"))->text(),
            QStringLiteral("Zelqa 1.4.0 is available"));
        QCOMPARE(prompt->findChild<QLabel *>(QStringLiteral("updateMessage"))->text(),
            QStringLiteral("You have 1.2.3. Update now to get the newest features and fixes.\n\n"
                           "Toleo jipya la Zelqa (1.4.0) lipo. Sasisha sasa."));

        if (answer == QLatin1String("Escape")) {
            QTest::keyClick(prompt, Qt::Key_Escape);
        } else {
            QPushButton *button = nullptr;
            for (auto *candidate : prompt->findChildren<QPushButton *>()) {
                if (candidate->text() == answer) {
                    button = candidate;
                }
            }
            // Buttons are matched by their exact text, so a renamed button fails here before the
            // click.
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Lets the flow finish while the handler is still in place, so that an opened URL is
        // recorded before the comparison.
        runTask(std::move(run));

        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_opened,
            opens ? QList<QUrl> { QUrl(QStringLiteral("https://example.org/zelqa")) }
                  : QList<QUrl> {});
    }

    void noPromptWithoutAShownWindow()
    {
        FakeServer server;
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.4.0"), "application/json"));
        QWidget window; // never shown
        runTask(UpdatePrompt::run(optionsFor(server, &window)));
        // The request was made and 1.4.0 is an offer that prompts in the test above, so it is the
        // hidden window that holds the prompt back.
        QCOMPARE(server.requestCount(), 1);
        QVERIFY(!findPrompt(window));
    }

    // Last: the flag it sets holds for the rest of the process.
    void scheduleCheckArmsOnlyOnce()
    {
        FakeServer server;
        // Offers 1.2.3, the version the prompt text above gives as the one in use.
        server.on(QStringLiteral("GET"), QStringLiteral("/app/latest"),
            FakeReply::raw(offering("1.2.3"), "application/json"));
        QVERIFY(UpdatePrompt::scheduleCheck(optionsFor(server)));
        QVERIFY(!UpdatePrompt::scheduleCheck(optionsFor(server)));
        QTRY_COMPARE(server.requestCount(), 1);
        // 300 ms is far beyond the 10 ms delay set in `optionsFor`.
        QTest::qWait(300); // a second check would have asked by now
        QCOMPARE(server.requestCount(), 1);
    }

private:
    QList<QUrl> m_opened;
};

ZELQA_TEST(UpdatePromptTest);
#include "update_prompt_test.moc"
