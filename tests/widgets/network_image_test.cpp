/*
 * Exercises NetworkImageCache against a FakeServer: how pictures are scaled into a box, how many
 * decoded bytes stay held, when a failed address is fetched again, and how a download past the
 * byte limit ends. A test registers a reply with serve, drives the cache to a settled state with
 * settle, and counts the GETs that reached the server with asked. Server and cache are built
 * afresh inside the test functions, so counts and held pictures do not carry over. Loading is
 * asynchronous, so a result is read after settle has waited for it.
 */
#include "support/fake_server.h"
#include "support/test_registry.h"
#include "widgets/media/network_image.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

using namespace std::chrono_literals;
using State = NetworkImageCache::State;

namespace {

/// A PNG of `side` x `side` pixels; noisy ones do not compress.
QByteArray png(int side, bool noisy = false)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    if (noisy) {
        // Seeding with the side gives the same noise on each run, so the encoded size that the
        // download limit is compared with does not depend on chance.
        QRandomGenerator random(side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                image.setPixel(x, y, random.generate());
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString serve(FakeServer &server, const QString &path, const FakeReply &reply)
{
    // Registering a path a second time makes later requests get the new reply; the retry test
    // turns a 404 into a picture this way.
    server.on(QStringLiteral("GET"), path, reply);
    return server.url(path);
}

int asked(const FakeServer &server, const QString &address)
{
    // Counts by path, so a result of 1 after two settles means the second was answered without the
    // server.
    return int(server.requests(QStringLiteral("GET"), QUrl(address).path()).size());
}

/// Asks for `address` and waits until it has settled (still loading when it never does).
State settle(NetworkImageCache &cache, const QString &address)
{
    // For an address that is already ready, or failed and not yet due again, the state is not
    // loading after the request, so the wait ends at once.
    cache.request(address);
    if (!QTest::qWaitFor([&] { return cache.state(address) != State::loading; }, 5000)) {
        return State::loading;
    }
    return cache.state(address);
}

} // namespace

class NetworkImageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coverFillsTheBoxContainKeepsThePictureWhole_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSizeF>("covered");
        QTest::addColumn<QSizeF>("contained");

        // Contain scales by the smaller of the two side ratios: for 200 x 100 in 100 x 100 that is
        // min(0.5, 1) = 0.5, giving 100 x 50; for 10 x 10 in 40 x 20 it is min(4, 2) = 2, giving
        // 20 x 20. The expected cover size is the box itself.
        QTest::newRow("wide in a square")
            << QSize(200, 100) << QSize(100, 100) << QSizeF(100, 100) << QSizeF(100, 50);
        QTest::newRow("tall in a wide box")
            << QSize(50, 200) << QSize(120, 80) << QSizeF(120, 80) << QSizeF(20, 80);
        QTest::newRow("small is enlarged to fit")
            << QSize(10, 10) << QSize(40, 20) << QSizeF(40, 20) << QSizeF(20, 20);
    }

    void coverFillsTheBoxContainKeepsThePictureWhole()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        QFETCH(QSizeF, covered);
        QFETCH(QSizeF, contained);
        QImage image(picture, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        const QPixmap cover = NetworkImageCache::cover(image, box, 2.0);
        const QPixmap contain = NetworkImageCache::contain(image, box, 2.0);
        // Both pixmaps are made for a device pixel ratio of 2.0. Their logical sizes match the
        // table, while the pixels are doubled on each side: 100 x 50 logical is 200 x 100 in
        // pixels.
        QCOMPARE(cover.deviceIndependentSize(), covered);
        QCOMPARE(contain.deviceIndependentSize(), contained);
        QCOMPARE(contain.size(), (contained * 2).toSize());
    }

    void keepsNoMoreBytesThanItsBudget()
    {
        FakeServer server;
        // 100 x 100 pixels decode to 40,000 bytes: the budget holds two of them.
        NetworkImageCache cache(NetworkImageLimits { .cacheBytes = 100'000 });
        const QByteArray picture = png(100);
        const QString a
            = serve(server, QStringLiteral("/a.png"), FakeReply::raw(picture, "image/png"));
        const QString b
            = serve(server, QStringLiteral("/b.png"), FakeReply::raw(picture, "image/png"));
        const QString c
            = serve(server, QStringLiteral("/c.png"), FakeReply::raw(picture, "image/png"));
        // Two pictures take 80,000 bytes; the third would make it 120,000, so one has to leave
        // when c arrives.
        QCOMPARE(settle(cache, a), State::ready);
        QCOMPARE(settle(cache, b), State::ready);
        QCOMPARE(settle(cache, c), State::ready);
        QVERIFY(cache.heldBytes() <= 100'000);
        QCOMPARE(cache.state(a), State::idle); // the least recently used went
        QCOMPARE(cache.state(c), State::ready);

        // What went is fetched again when asked for.
        QCOMPARE(settle(cache, a), State::ready);
        QCOMPARE(asked(server, a), 2);
        QCOMPARE(asked(server, c), 1);

        // A picture larger than the whole budget is never held.
        const QString large
            = serve(server, QStringLiteral("/large.png"), FakeReply::raw(png(200), "image/png"));
        // 200 x 200 pixels decode to 160,000 bytes, over the budget even with nothing else held,
        // so the address ends as failed rather than ready.
        QCOMPARE(settle(cache, large), State::failed);
        QVERIFY(cache.heldBytes() <= 100'000);
    }

    void failuresAreAskedForAgainOnceTheyExpire_data()
    {
        QTest::addColumn<int>("retryAfterMs");
        QTest::addColumn<bool>("asksAgain");
        // 3,600,000 ms is one hour, far longer than the test runs; 0 lets the failure expire at
        // once.
        QTest::newRow("still fresh") << 3'600'000 << false;
        QTest::newRow("expired") << 0 << true;
    }

    void failuresAreAskedForAgainOnceTheyExpire()
    {
        QFETCH(int, retryAfterMs);
        QFETCH(bool, asksAgain);
        FakeServer server;
        NetworkImageCache cache(
            NetworkImageLimits { .retryAfter = std::chrono::milliseconds(retryAfterMs) });
        const QString address
            = serve(server, QStringLiteral("/p.png"), FakeReply::text(QStringLiteral("no"), 404));
        settle(cache, address);
        QCOMPARE(asked(server, address), 1);

        // With a picture now on offer the second settle tells the cases apart: ready means the
        // server was asked again, failed means the remembered failure still held.
        serve(server, QStringLiteral("/p.png"), FakeReply::raw(png(8), "image/png"));
        QCOMPARE(settle(cache, address), asksAgain ? State::ready : State::failed);
        QCOMPARE(asked(server, address), asksAgain ? 2 : 1);
    }

    void aDownloadPastTheLimitFails()
    {
        FakeServer server;
        NetworkImageCache cache(NetworkImageLimits { .downloadBytes = 4'000 });
        const QByteArray small = png(8);
        // The noise is needed: 64 x 64 x 4 = 16,384 bytes of it barely shrink as a PNG, while a
        // plain fill would end up far below the limit.
        const QByteArray big = png(64, true); // about 16 kB
        QVERIFY(small.size() < 4'000 && big.size() > 4'000);
        const QString within
            = serve(server, QStringLiteral("/small.png"), FakeReply::raw(small, "image/png"));
        // Sent in pieces, so the limit is passed while it streams in.
        const QString past = serve(
            server, QStringLiteral("/big.png"), FakeReply::raw(big, "image/png").trickle(8, 0ms));
        QCOMPARE(settle(cache, within), State::ready);
        QCOMPARE(settle(cache, past), State::failed);
    }
};

ZELQA_TEST(NetworkImageTest);
#include "network_image_test.moc"
