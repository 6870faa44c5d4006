/*
 * Opens the admin settings page on a fake server and checks what it builds from the reply: the
 * developer switch, the branding previews and the list of downloads. The switch tests follow one
 * path: a click flips the switch at once and sends a POST, then a refusal flips it back while an
 * accepted change makes the page read the settings again. To make that second read meaningful, the
 * stubbed GET and POST handlers share a flag that stands for the server's stored setting.
 */
#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/system/admin_settings_screen.h"
#include "features/admin/system/brand_preview.h"
#include "features/admin/system/dev_toggle.h"
#include "support/shown_navigator.h"
#include "support/test_app.h"
#include "support/test_registry.h"
#include "system_fixtures.h"
#include "widgets/async_value_view.h"
#include "widgets/media/network_image.h"

#include <QCheckBox>
#include <QTest>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>

namespace admin_settings_screen_test {

using system_fixtures::HeldReply;
using system_fixtures::requestsTo;
using system_fixtures::shownTexts;

const QString kSettings = QStringLiteral("/admin/settings");
const QString kDev = QStringLiteral("/admin/settings/dev");

AdminSettingsScreen *openSettings(ShownNavigator &shown)
{
    auto *screen = new AdminSettingsScreen;
    shown.navigator.open(screen);
    return screen;
}

// Asked for at each use rather than kept, since devToggle() can be null; the tests poll for it
// after opening the page and again after a reload.
QCheckBox *toggleOf(AdminSettingsScreen *screen)
{
    return screen->devToggle() ? screen->devToggle()->row()->toggle() : nullptr;
}

} // namespace admin_settings_screen_test

using namespace admin_settings_screen_test;

class AdminSettingsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sectionsWithoutBranding()
    {
        TestApp app;
        ShownNavigator shown;
        // At the top level, not under "data".
        app.server.on(QStringLiteral("GET"), kSettings,
            FakeReply::json({ { "admin_debug_enabled", true },
                { "downloads",
                    { { { "label", "macOS" }, { "version", "1.2" }, { "has_file", true } },
                        { { "label", "Windows" }, { "url", "https://x/w.exe" } },
                        { { "label", "Linux" } } } } }));
        AdminSettingsScreen *screen = openSettings(shown);
        QCOMPARE(screen->title(), QStringLiteral("Settings"));
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        const QStringList texts = shownTexts(screen);
        for (const char *text : { "DEVELOPER TOOLS", "Show error details to admins", "BRANDING",
                 "Logo", "Favicon", "APP DOWNLOADS", "macOS", "1.2", "Windows", "Linux" }) {
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        }
        // The reply has no branding, so the logo and the favicon each say it once.
        QCOMPARE(texts.count(QStringLiteral("not set")), 2);
        QVERIFY(toggleOf(screen)->isChecked());
        for (const char *name : { "logoPreview", "faviconPreview" }) {
            QCOMPARE(screen->findChild<BrandPreview *>(QLatin1String(name))->placeholderIcon(),
                QStringLiteral("image_not_supported"));
        }
        // The names are compared in order: macOS has a file, Windows has an address and Linux has
        // neither, which gives ready, ready, missing. A further label whose name starts with
        // "download" would also be caught and fail the comparison.
        QStringList marks;
        for (QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("download"))) {
                marks << label->objectName();
            }
        }
        // A file or an address is a ready download; neither is a missing one.
        QCOMPARE(marks, (QStringList { "downloadReady", "downloadReady", "downloadMissing" }));
    }

    void aBrokenImageAndANote()
    {
        TestApp app;
        ShownNavigator shown;
        // Served successfully as a PNG but not decodable, so the preview has an address and still
        // no picture. That must end in a different icon from the one shown when no address is set.
        app.server.on(QStringLiteral("GET"), QStringLiteral("/broken.png"),
            FakeReply::raw("not a picture", "image/png"));
        app.server.on(QStringLiteral("GET"), kSettings,
            FakeReply::json({ { "data",
                { { "branding", { { "logo_url", app.server.url("/broken.png").toStdString() } } },
                    { "downloads", Json::array() },
                    { "note", "Change them on the website." } } } }));
        AdminSettingsScreen *screen = openSettings(shown);
        QTRY_COMPARE(screen->view().shown(), AsyncValueViewBase::Shown::data);
        auto *logo = screen->findChild<BrandPreview *>(QStringLiteral("logoPreview"));
        QCOMPARE(logo->image()->fit(), NetworkImage::Fit::contain);
        QTRY_COMPARE(logo->placeholderIcon(), QStringLiteral("broken_image"));
        QVERIFY(shownTexts(screen).contains(QStringLiteral("Change them on the website.")));
        // The container is expected even when the list is empty; just its "download" rows are
        // absent.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("downloads"))
                    ->findChildren<QWidget *>(QStringLiteral("download"))
                    .isEmpty());
    }

    void theSwitchIsStillWhileSending()
    {
        TestApp app;
        ShownNavigator shown;
        // Shared between the two handlers, and atomic because they do not run on the test's
        // thread.
        std::atomic<bool> on = false;
        app.server.on(QStringLiteral("GET"), kSettings, [&on](const RecordedRequest &) {
            const bool now = on.load();
            return FakeReply::json(Json { { "data", Json { { "admin_debug_enabled", now } } } });
        });
        HeldReply reply(FakeReply::json({ { "admin_debug_enabled", true } }));
        FakeServer::Handler held = reply.handler();
        // The flag is set after held() returns, so settings read before the reply is released
        // still say false, and the read that follows the reply says true.
        app.server.on(QStringLiteral("POST"), kDev, [&on, held](const RecordedRequest &request) {
            FakeReply answer = held(request);
            on = true;
            return answer;
        });
        AdminSettingsScreen *screen = openSettings(shown);
        QTRY_VERIFY(toggleOf(screen));
        QTest::mouseClick(toggleOf(screen), Qt::LeftButton);
        // Once the POST has arrived and its reply is held back, the page is certain to be in the
        // middle of sending, which is the state the next checks look at.
        QTRY_COMPARE(requestsTo(app.server, "POST", kDev), 1);
        // The name sent, show_error_details, differs from admin_debug_enabled, the name under
        // which the setting is read.
        QCOMPARE(app.server.requests(QStringLiteral("POST"), kDev).first().json(),
            Json({ { "show_error_details", true } }));
        // Already on, though the server has not answered: the switch moves with the click, not
        // with the reply.
        QVERIFY(toggleOf(screen)->isChecked());
        QVERIFY(!toggleOf(screen)->isEnabled());
        QVERIFY(screen->devToggle()->isBusy());
        QTest::mouseClick(toggleOf(screen), Qt::LeftButton); // ignored while busy
        QVERIFY(toggleOf(screen)->isChecked());

        reply.release();
        // One read from opening the page and one caused by the accepted change.
        QTRY_COMPARE(requestsTo(app.server, "GET", kSettings), 2);
        QTRY_VERIFY(toggleOf(screen) && toggleOf(screen)->isEnabled());
        QVERIFY(toggleOf(screen)->isChecked());
        // Still one, so the click made while busy was dropped and not queued for later.
        QCOMPARE(requestsTo(app.server, "POST", kDev), 1);
    }

    // "from" is the stored setting before the click, and "back" says whether the switch must
    // return to it.
    void onlyARefusalPutsTheSwitchBack_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("notice"); // empty: none, the settings read again
        QTest::newRow("refused") << false << FakeReply::json({ { "message", "Not allowed." } }, 403)
                                 << true << "Not allowed.";
        // Starts on, so the click asks for off and the refusal must bring it back to on. A switch
        // that simply fell back to off would pass the row above but not this one.
        QTest::newRow("refused, turning off")
            << true << FakeReply::json({ { "message", "Locked." } }, 422) << true << "Locked.";
        // The server made the change: what it answered is not the switch's business.
        QTest::newRow("taken, without a body") << false << FakeReply::empty(200) << false << "";
        QTest::newRow("taken, a reply it cannot read")
            << false << FakeReply::json(Json::array(), 200) << false << "";
    }

    void onlyARefusalPutsTheSwitchBack()
    {
        QFETCH(bool, from);
        QFETCH(FakeReply, reply);
        QFETCH(bool, back);
        QFETCH(QString, notice);
        TestApp app;
        ShownNavigator shown;
        // Read by the server's thread, which may outlive the test's frame.
        auto stored = std::make_shared<std::atomic<bool>>(from);
        app.server.on(QStringLiteral("GET"), kSettings, [stored](const RecordedRequest &) {
            return FakeReply::json({ { "data", { { "admin_debug_enabled", stored->load() } } } });
        });
        // With back false the stored value flips before the reply goes out, so the page's next
        // read finds the new setting. A refusal leaves the value as it was.
        app.server.on(QStringLiteral("POST"), kDev, [stored, reply, back](const RecordedRequest &) {
            if (!back) {
                *stored = !stored->load();
            }
            return reply;
        });
        AdminSettingsScreen *screen = openSettings(shown);
        QTRY_VERIFY(toggleOf(screen));
        QCOMPARE(toggleOf(screen)->isChecked(), from);
        QTest::mouseClick(toggleOf(screen), Qt::LeftButton);
        // The two outcomes end with different signals: a refusal with its notice, an accepted
        // change with a second read of the settings.
        if (back) {
            QTRY_VERIFY(shown.noticeShown(notice));
        } else {
            QTRY_COMPARE(requestsTo(app.server, "GET", kSettings), 2);
        }
        // Refused from true stays true; taken from false becomes true.
        const bool now = back ? from : !from;
        // The null check comes first because this poll can run while the page is being reloaded.
        QTRY_VERIFY(screen->devToggle() && !screen->devToggle()->isBusy());
        QTRY_COMPARE(toggleOf(screen)->isChecked(), now);
        QCOMPARE(screen->devToggle()->isOn(), now);
        QVERIFY(toggleOf(screen)->isEnabled());
        // A refusal must not cause a reload, so the single read is the one from opening the page.
        QCOMPARE(requestsTo(app.server, "GET", kSettings), back ? 1 : 2);
        // An empty body or a bare array after a 200 must not be reported as a failure, which is
        // what the general error notice would tell the admin.
        QVERIFY(!shown.noticeShown(QStringLiteral("Something went wrong. Please try again.")));
    }
};

ZELQA_TEST(AdminSettingsScreenTest);
#include "admin_settings_screen_test.moc"
