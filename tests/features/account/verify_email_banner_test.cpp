/*
 * Tests the banner that asks an unverified member for the emailed code, and the sheet it opens.
 * The visibility test builds its own page for each sign-in state; the other two start from
 * BannerFixture, which has already signed in and opened the sheet. They script the answer to a
 * POST, press a button, and read the outcome from the sheet's labels. Since success reloads the
 * user from /user, verifiedFromNowOn has to run before the click that succeeds.
 */
#include "account_fixture.h"
#include "features/auth/verify_email_banner.h"
#include "support/test_registry.h"
#include "widgets/prompts/bottom_sheet.h"
#include "widgets/quib/quib_button.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace account_test;
using namespace std::chrono_literals;

namespace {

// Works on a copy, so kMember stays verified; a missing email_verified_at key is what marks the
// user as unverified.
Json unverified()
{
    Json user = kMember;
    user.erase("email_verified_at");
    return user;
}

/// A signed-in, unverified member with the banner on a page and its sheet open.
struct BannerFixture
{
    // Stops at the first step that fails and leaves ok false. Tests must check ok first, because
    // code(), button() and label() dereference sheet() without a null check.
    BannerFixture()
    {
        if (!signIn(app, unverified())) {
            return;
        }
        auto *layout = new QVBoxLayout(&page);
        banner = new VerifyEmailBanner;
        layout->addWidget(banner);
        layout->addStretch(1);
        page.resize(800, 700);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page) || !banner->isVisible()) {
            return;
        }
        QTest::mouseClick(
            page.findChild<QuibButton *>(QStringLiteral("enterCode")), Qt::LeftButton);
        // The sheet may appear some time after the click, so it is awaited for up to 3 seconds.
        ok = QTest::qWaitFor([this] { return sheet() != nullptr; }, 3000);
    }

    [[nodiscard]] QWidget *sheet() const
    {
        return page.findChild<QWidget *>(QStringLiteral("verifySheet"));
    }
    [[nodiscard]] QLineEdit *code() const { return sheet()->findChild<QLineEdit *>("code"); }
    [[nodiscard]] QuibButton *button(const char *name) const
    {
        return sheet()->findChild<QuibButton *>(QLatin1String(name));
    }
    // Reads as empty when the label is hidden, even if it still holds an old text, so an empty
    // result means that nothing is shown.
    [[nodiscard]] QString label(const char *name) const
    {
        const auto *l = sheet()->findChild<QLabel *>(QLatin1String(name));
        return l->isVisibleTo(sheet()) ? l->text() : QString();
    }
    // True both while the sheet is on its way out and once it is deleted, so polling cannot miss a
    // sheet that goes quickly.
    [[nodiscard]] bool sheetClosing() const
    {
        const BottomSheet *s = page.findChild<BottomSheet *>();
        return !s || s->isClosing();
    }
    void verifiedFromNowOn()
    {
        app.server.on(QStringLiteral("GET"), QStringLiteral("/user"), FakeReply::json(kMember));
    }

    // Declared before page, so the page and the banner it owns are destroyed while the app still
    // exists.
    TestApp app;
    QWidget page;
    VerifyEmailBanner *banner = nullptr;
    bool ok = false;
};

} // namespace

class VerifyEmailBannerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shownOnlyForAnUnverifiedUser_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("verified");
        // Without a signed-in user the verified column is not used.
        QTest::newRow("nobody") << false << false;
        QTest::newRow("verified") << true << true;
        QTest::newRow("unverified") << true << false;
    }

    void shownOnlyForAnUnverifiedUser()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, verified);
        TestApp app;
        if (signedIn) {
            QVERIFY(signIn(app, verified ? kMember : unverified()));
        } else {
            QVERIFY(signedOut(app));
        }
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        // With no margins or spacing, the widget below sits at y 0 exactly when the banner takes
        // no room.
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *banner = new VerifyEmailBanner;
        layout->addWidget(banner);
        auto *below = new QWidget;
        below->setFixedHeight(10);
        layout->addWidget(below);
        layout->addStretch(1);
        page.resize(480, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        const bool shown = signedIn && !verified;
        QCOMPARE(banner->isVisible(), shown);
        // Compares two truths: a shown banner must push the widget down, and a hidden one must
        // leave it at the top.
        QCOMPARE(below->y() == 0, !shown); // no empty room where it would be
        if (shown) {
            QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("bannerText"))->text(),
                QStringLiteral("We sent a 6-digit code to amina@example.org. Enter it to "
                               "verify your account."));
        }
    }

    void verifiesTheCode()
    {
        BannerFixture f;
        QVERIFY(f.ok);
        // The two letters are dropped while typing, which leaves five digits, one short. The click
        // must then be refused in the sheet without a request.
        QTest::keyClicks(f.code(), QStringLiteral("12a3b45"));
        QCOMPARE(f.code()->text(), QStringLiteral("12345")); // digits only
        QTest::mouseClick(f.button("verify"), Qt::LeftButton);
        QCOMPARE(f.label("codeError"), QStringLiteral("Enter the 6-digit code from the email."));
        QTest::qWait(50);
        QCOMPARE(
            f.app.server.requests(QStringLiteral("POST"), QStringLiteral("/email/verify")).size(),
            0);

        // The reply holds a general message and an error for "code"; the sheet is expected to show
        // the latter.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/email/verify"),
            invalid(QStringLiteral("The given data was invalid."),
                { { "code", "That code is not right." } }));
        // The field still holds 12345, so 6 completes the code and 7 no longer fits.
        QTest::keyClicks(f.code(), QStringLiteral("67"));
        QCOMPARE(f.code()->text(), QStringLiteral("123456"));
        QTest::keyClick(f.code(), Qt::Key_Return);
        QTRY_COMPARE(f.label("codeError"), QStringLiteral("That code is not right."));
        QVERIFY(!f.button("verify")->isBusy());

        // The delay keeps the request open long enough to see that only the pressed button is busy
        // and that the old error is gone.
        f.app.server.on(QStringLiteral("POST"), QStringLiteral("/email/verify"),
            FakeReply::json({ { "message", "Verified." } }).after(200ms));
        f.verifiedFromNowOn();
        QTest::mouseClick(f.button("verify"), Qt::LeftButton);
        QVERIFY(f.button("verify")->isBusy());
        QVERIFY(!f.button("resend")->isBusy());
        QVERIFY(f.label("codeError").isEmpty());
        QTRY_VERIFY(f.sheetClosing());
        QCOMPARE(notice(&f.page), QStringLiteral("Your email is verified."));
        // The POST reply carries no user; it is /user that now answers with the verified member.
        QVERIFY(auth(f.app).state().user->emailVerified);
        QVERIFY(!f.banner->isVisible());
        QCOMPARE(text(f.app.server.requests(QStringLiteral("POST"), QStringLiteral("/email/verify"))
                          .constLast()
                          .json(),
                     "code"),
            QStringLiteral("123456"));
    }

    void sendsANewCode()
    {
        BannerFixture f;
        QVERIFY(f.ok);
        const QString path = QStringLiteral("/email/verification-notification");
        // Status 429 has its own wording: the sheet shows a request to wait, not the server's "Too
        // Many Attempts."
        f.app.server.on(QStringLiteral("POST"), path,
            FakeReply::json({ { "message", "Too Many Attempts." } }, 429));
        QTest::mouseClick(f.button("resend"), Qt::LeftButton);
        QTRY_COMPARE(f.label("codeError"),
            QStringLiteral("Please wait a minute before asking for another code."));

        f.app.server.on(QStringLiteral("POST"), path,
            FakeReply::json({ { "message", "A new code is on its way." } }).after(200ms));
        QTest::mouseClick(f.button("resend"), Qt::LeftButton);
        QVERIFY(f.button("resend")->isBusy());
        QVERIFY(f.label("codeError").isEmpty());
        QTRY_COMPARE(f.label("info"), QStringLiteral("A new code is on its way."));
        // The sheet has to stay open, since the new code is still to be entered in it.
        QVERIFY(!f.sheetClosing());

        // Verified meanwhile: the user is reloaded, the sheet and the banner go.
        f.app.server.on(QStringLiteral("POST"), path,
            FakeReply::json({ { "verified", true }, { "message", "Already verified." } }));
        f.verifiedFromNowOn();
        QTest::mouseClick(f.button("resend"), Qt::LeftButton);
        QTRY_VERIFY(f.sheetClosing());
        QTRY_VERIFY(!f.banner->isVisible());
        // One POST for each of the three clicks, and the last is checked to have no body.
        QCOMPARE(f.app.server.requests(QStringLiteral("POST"), path).size(), 3);
        QVERIFY(f.app.server.requests(QStringLiteral("POST"), path).constLast().body.isEmpty());
    }
};

ZELQA_TEST(VerifyEmailBannerTest);
#include "verify_email_banner_test.moc"
