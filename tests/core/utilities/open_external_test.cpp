/*
 * Checks which addresses openExternal lets out under each link policy, without starting a browser
 * or mail program. The test object registers itself as the handler for the schemes in use, so an
 * opened link lands in m_opened. Each row then compares both the return value and the recorded
 * links.
 */
#include "core/open_external.h"
#include "support/test_registry.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

Q_DECLARE_METATYPE(LinkPolicy)

namespace {

// Includes schemes that must be refused, so a link let through by mistake is recorded here and not
// passed to the desktop.
const QStringList kSchemes
    = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
          QStringLiteral("file"), QStringLiteral("javascript"), QStringLiteral("ftp") };

} // namespace

class OpenExternalTest : public QObject
{
    Q_OBJECT

public:
    OpenExternalTest()
    {
        for (const QString &scheme : kSchemes) {
            // Qt calls the handler by its name, so open must remain a slot taking a QUrl.
            QDesktopServices::setUrlHandler(scheme, this, "open");
        }
    }
    // Handlers are registered for the whole process and would otherwise still point to this object
    // after its end.
    ~OpenExternalTest() override
    {
        for (const QString &scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

public Q_SLOTS:
    void open(const QUrl &url) { m_opened << url; }

private Q_SLOTS:
    void onlyWhatThePolicyAllowsLeaves_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<LinkPolicy>("policy");
        QTest::addColumn<bool>("opens");

        const auto web = LinkPolicy::web;
        const auto mail = LinkPolicy::webOrMail;
        const auto payment = LinkPolicy::paymentPage;
        QTest::newRow("https") << "https://zelqa.example/faq" << web << true;
        QTest::newRow("http") << "http://zelqa.example/faq" << web << true;
        // QUrl turns the scheme into lower case when it parses the address.
        QTest::newRow("scheme in capitals") << "HTTPS://zelqa.example/" << web << true;
        QTest::newRow("no host") << "https:///faq" << web << false;
        QTest::newRow("relative") << "/faq" << web << false;
        QTest::newRow("empty") << "" << web << false;
        QTest::newRow("file") << "file:///etc/passwd" << web << false;
        QTest::newRow("script") << "javascript:alert(1)" << web << false;
        QTest::newRow("ftp") << "ftp://zelqa.example/x" << web << false;
        QTest::newRow("mail where not allowed") << "mailto:help@zelqa.example" << web << false;
        QTest::newRow("mail where allowed") << "mailto:help@zelqa.example" << mail << true;
        QTest::newRow("mail without an address") << "mailto:" << mail << false;
        QTest::newRow("web where mail is allowed") << "https://zelqa.example" << mail << true;
        QTest::newRow("script where mail is allowed") << "javascript:alert(1)" << mail << false;
        QTest::newRow("payment over https") << "https://pay.example/c/1" << payment << true;
        QTest::newRow("payment over http") << "http://pay.example/c/1" << payment << false;
        QTest::newRow("payment over http to 127.0.0.1")
            << "http://127.0.0.1:9/p" << payment << true;
        // QUrl lowers the host too, so this arrives as "localhost".
        QTest::newRow("payment over http to localhost")
            << "http://LocalHost:8000/p" << payment << true;
        QTest::newRow("payment over http to ::1") << "http://[::1]:8000/p" << payment << true;
        QTest::newRow("payment over http to a look-alike")
            << "http://127.0.0.1.pay.example/p" << payment << false;
        QTest::newRow("payment without host") << "https:///p" << payment << false;
        QTest::newRow("payment by mail") << "mailto:pay@pay.example" << payment << false;
    }

    void onlyWhatThePolicyAllowsLeaves()
    {
        QFETCH(QString, address);
        QFETCH(LinkPolicy, policy);
        QFETCH(bool, opens);
        // The rows share one test object, so links from the previous row must go first.
        m_opened.clear();
        const QUrl url(address);
        QCOMPARE(openExternal(url, policy), opens);
        // An allowed address must arrive exactly once and unchanged; a refused one must leave the
        // list empty, whatever was returned.
        QCOMPARE(m_opened, opens ? QList<QUrl> { url } : QList<QUrl> {});
    }

private:
    QList<QUrl> m_opened;
};

ZELQA_TEST(OpenExternalTest);
#include "open_external_test.moc"
