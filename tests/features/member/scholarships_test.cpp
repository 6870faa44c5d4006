#include "features/scholarships/scholarship_deadline_badge.h"
#include "features/scholarships/scholarship_detail_screen.h"
#include "features/scholarships/scholarships_screen.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/pages/navigator.h"
#include "widgets/quib/quib_button.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QUrl>

using Json = nlohmann::ordered_json;

/// Stands in for the browser: records every address handed to it.
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    // Kept in order of arrival and never shortened here; whoever reuses the recorder has to clear
    // it.
    QList<QUrl> opened;

public Q_SLOTS:
    // Called by Qt through its name, given as the string "open" in `init`. It must therefore stay
    // a slot with this name and a single QUrl parameter.
    void open(const QUrl &url) { opened << url; }
};

class ScholarshipsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The recorder lives as long as the test object, so addresses from an earlier test or row
        // would otherwise still be in it.
        m_browser.opened.clear();
        // The schemes that must not be opened are registered too. An attempt to open one then
        // shows up in the recorder and does not go to the system.
        for (const char *scheme : { "http", "https", "file", "javascript", "ftp" }) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_browser, "open");
        }
    }

    void cleanup()
    {
        // The list has to match the one in `init`; a scheme left out here would keep its handler
        // pointing at this object's recorder after the test.
        for (const char *scheme : { "http", "https", "file", "javascript", "ftp" }) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }

    void listShowsOffersAndOpensTheTappedOne()
    {
        TestApp app;
        Navigator navigator;
        setAppNavigator(&navigator);
        navigator.setRoot(new QWidget);
        app.server.on(QStringLiteral("GET"), QStringLiteral("/scholarships"),
            FakeReply::json({ { "data",
                { { { "id", 1 }, { "title", "STEM Grant" }, { "slug", "stem" },
                    { "is_featured", true }, { "country", "Kenya" } } } } }));
        auto *screen = new ScholarshipsScreen;
        navigator.open(screen);
        navigator.resize(800, 600);
        navigator.show();
        // The list view appears only once the reply has been shown, and the row's position can be
        // asked for only after that.
        QTRY_VERIFY(screen->list());
        QListView *list = screen->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
            list->visualRect(list->model()->index(0, 0)).center());
        auto *detail = qobject_cast<ScholarshipDetailScreen *>(navigator.top());
        QVERIFY(detail);
        QCOMPARE(detail->slug(), QStringLiteral("stem"));
        // Slug and title come from the tapped record, as no reply is registered for the detail
        // address.
        QCOMPARE(detail->title(), QStringLiteral("STEM Grant"));
        setAppNavigator(nullptr);
    }

    void emptyListSaysSo()
    {
        TestApp app;
        app.server.on(QStringLiteral("GET"), QStringLiteral("/scholarships"),
            FakeReply::json({ { "data", Json::array() } }));
        ScholarshipsScreen screen;
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
            QStringLiteral("No open scholarships right now."));
    }

    // The button and the opening are separate columns because they follow separate rules: whether
    // there is a button depends on expiry and on having an address, whether a click opens anything
    // depends on the scheme.
    void applyNowOnlyForOpenOffersAndOnlyToTheWeb_data()
    {
        QTest::addColumn<QByteArray>("offer");
        QTest::addColumn<bool>("button");
        QTest::addColumn<QString>("opened"); // empty: nothing reaches the browser
        QTest::addColumn<QString>("badge");
        QTest::addColumn<int>("appearance");

        // The appearance travels through the table as an int, and the test converts the badge's
        // value the same way before comparing.
        const int info = int(QuibAppearance::info);
        const int danger = int(QuibAppearance::danger);
        QTest::newRow("open, https")
            << QByteArray(R"({"apply_url": "https:\/\/grants.example.org/a?x=1",
                                  "deadline_label": "30 Jun 2025"})")
            << true << "https://grants.example.org/a?x=1"
            << "30 Jun 2025" << info;
        QTest::newRow("open, http") << QByteArray(R"({"apply_url": "http:\/\/example.org"})")
                                    << true << "http://example.org"
                                    << "—" << info;
        // Expiry outweighs a perfectly good address: no button, and the badge turns to the danger
        // look.
        QTest::newRow("expired with address")
            << QByteArray(R"({"apply_url": "https:\/\/example.org", "is_expired": true,
                                  "deadline_label": "1 Jan 2024"})")
            << false << ""
            << "1 Jan 2024" << danger;
        QTest::newRow("open, no address") << QByteArray(R"({})") << false << ""
                                          << "—" << info;
        // The button is still there, but clicking it must hand nothing to the browser.
        QTest::newRow("file address")
            << QByteArray(R"({"apply_url": "file:\/\/\/etc/passwd"})") << true << ""
            << "—" << info;
        // The delimiter `j` is needed because the text contains `)"`, which would end a plain raw
        // string right after "alert(1".
        QTest::newRow("script address")
            << QByteArray(R"j({"apply_url": "javascript:alert(1)"})j") << true << ""
            << "—" << info;
    }

    void applyNowOnlyForOpenOffersAndOnlyToTheWeb()
    {
        QFETCH(QByteArray, offer);
        QFETCH(bool, button);
        QFETCH(QString, opened);
        QFETCH(QString, badge);
        QFETCH(int, appearance);

        TestApp app;
        Json scholarship = { { "id", 4 }, { "title", "STEM Grant" }, { "slug", "stem" } };
        // Lays the row's keys over the basic record, so an empty offer leaves a scholarship with
        // neither address nor deadline.
        scholarship.update(Json::parse(offer.toStdString()));
        app.server.on(QStringLiteral("GET"), QStringLiteral("/scholarships/stem"),
            FakeReply::json({ { "data", scholarship } }));
        ScholarshipDetailScreen screen(QStringLiteral("stem"), QStringLiteral("Grant"));
        screen.show();
        QTRY_COMPARE(screen.view().shown(), AsyncValueViewBase::Shown::data);
        // The title passed to the screen stays after the load, although the reply carries the
        // longer "STEM Grant".
        QCOMPARE(screen.title(), QStringLiteral("Grant"));

        auto *deadline = screen.findChild<ScholarshipDeadlineBadge *>();
        QVERIFY(deadline);
        QCOMPARE(deadline->text(), badge);
        QCOMPARE(int(deadline->appearance()), appearance);

        auto *apply = screen.findChild<QuibButton *>(QStringLiteral("applyNow"));
        QCOMPARE(bool(apply), button);
        // Rows that expect no button are finished here; there is nothing to click.
        if (!apply) {
            return;
        }
        QTest::mouseClick(apply, Qt::LeftButton);
        if (opened.isEmpty()) {
            QVERIFY(m_browser.opened.isEmpty());
        } else {
            // The whole list is compared, so a second opening or a changed query string would
            // fail.
            QCOMPARE(m_browser.opened, QList<QUrl> { QUrl(opened) });
        }
    }

private:
    BrowserRecorder m_browser;
};

ZELQA_TEST(ScholarshipsTest);
#include "scholarships_test.moc"
