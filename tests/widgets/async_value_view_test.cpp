/*
 * Drives an AsyncValueView through loading, data, error and reload against a provider whose
 * computation stops at a gate, so the states in between can be checked without races. A run of
 * numberProvider waits for g_gate and then reads g_script to decide whether it throws or returns a
 * number. A test therefore sets the script first, opens the gate, and waits with the QTRY macros
 * while the event loop delivers the outcome. init() points the globals at fresh state before each
 * test, and a reload needs another opening of the gate.
 */
#include "core/api_exception.h"
#include "support/test_registry.h"
#include "widgets/async_value_view.h"
#include "widgets/quib/quib_button.h"
#include "widgets/spinner.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

// Lets a test decide when a computation ends and how.
class Gate : public QObject
{
    Q_OBJECT

public:
    // The signal is not remembered: it releases the coroutines already waiting, and a computation
    // started afterwards needs another call.
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

namespace {

// What a run of numberProvider does once it is through the gate. apiFailure wins over
// otherFailure, and value counts when neither is set.
struct Script
{
    int value = 1;
    std::optional<QString> apiFailure;
    bool otherFailure = false;
};

// Set by init() to the gate of the test object. It is a global because the provider is a constant
// whose lambda captures nothing.
Gate *g_gate = nullptr;
Script g_script;

// An input that numberProvider watches, so a test can cause a recompute through a dependency as
// well as through invalidate().
const StateProvider<int> offsetProvider(0);

const FutureProvider<int> numberProvider([](Ref ref) -> QCoro::Task<int> {
    // The offset is read before the wait and the script after it. A script changed while the run
    // waits at the gate still decides its outcome.
    const int offset = ref.watch(offsetProvider);
    co_await qCoro(g_gate, &Gate::opened);
    if (g_script.apiFailure) {
        throw ApiException(*g_script.apiFailure, 500);
    }
    if (g_script.otherFailure) {
        // This text must not reach the screen; the test for errors expects a general message in
        // its place.
        throw std::runtime_error("socket exploded at 0x1234");
    }
    co_return g_script.value + offset;
});

QWidget *valueLabel(int value)
{
    auto *label = new QLabel(QString::number(value));
    label->setObjectName(QStringLiteral("value"));
    return label;
}

// A missing body, or one that is no label, gives a null string, so a comparison with a number
// fails or keeps waiting instead of crashing.
QString shownValue(const AsyncValueViewBase &view)
{
    auto *label = qobject_cast<QLabel *>(view.body());
    return label ? label->text() : QString();
}

bool loadingSpinnerShown(const AsyncValueViewBase &view)
{
    const auto spinners = view.findChildren<Spinner *>();
    // The 28 by 28 size hint tells the loading spinner from other spinners inside the view.
    // isVisible() is also false as long as the view itself has not been shown.
    return std::any_of(spinners.begin(), spinners.end(),
        [](Spinner *s) { return s->isVisible() && s->sizeHint() == QSize(28, 28); });
}

} // namespace

class AsyncValueViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new container drops every provider state of the test before, so numberProvider
        // computes afresh.
        m_container.emplace();
        g_gate = &m_gate;
        g_script = {};
    }

    // The views are locals of the test functions and are gone by now, so the container outlives
    // them.
    void cleanup() { m_container.reset(); }

    void spinnerUntilDataThenBodyBuiltOnce()
    {
        int builds = 0;
        AsyncValueView<int> view(numberProvider, [&builds](const int &value) {
            ++builds;
            return valueLabel(value);
        });
        view.show();
        QCOMPARE(view.shown(), AsyncValueViewBase::Shown::loading);
        QVERIFY(loadingSpinnerShown(view));
        QCOMPARE(builds, 0); // nothing is built before the data is there

        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(shownValue(view), QStringLiteral("1"));
        QCOMPARE(builds, 1);
    }

    void aKeptBodyNeverShownGoesWithTheView()
    {
        // The pointer turns null when the widget is deleted, which makes the check after the
        // view's end possible without touching freed memory.
        const QPointer<QWidget> body(new QWidget);
        {
            AsyncValueViewBase view; // still loading
            view.keep(body);
        }
        QVERIFY(body.isNull());
    }

    void errorShowsItsTextAndRetryOnlyWithRefresh_data()
    {
        QTest::addColumn<bool>("withRefresh");
        QTest::addColumn<bool>("apiFailure");
        QTest::addColumn<QString>("text");

        // The text of an ApiException is shown as it stands, while any other exception is replaced
        // by the general message in the last row.
        QTest::newRow("api failure, refresh")
            << true << true << QStringLiteral("Cannot reach the server. Check your connection.");
        QTest::newRow("api failure, no refresh")
            << false << true << QStringLiteral("Cannot reach the server. Check your connection.");
        QTest::newRow("other failure, no refresh")
            << false << false << QStringLiteral("Something went wrong. Please try again.");
    }

    void errorShowsItsTextAndRetryOnlyWithRefresh()
    {
        QFETCH(bool, withRefresh);
        QFETCH(bool, apiFailure);
        QFETCH(QString, text);

        if (apiFailure) {
            g_script.apiFailure = text;
        } else {
            g_script.otherFailure = true;
        }
        // An empty Refresh means the view cannot reread, which takes away both the retry button
        // and the one from makeRefreshButton().
        AsyncValueView<int> view(numberProvider, valueLabel,
            withRefresh ? refreshOf(numberProvider) : AsyncValueViewBase::Refresh());
        view.show();
        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(view.errorText(), text);
        auto *shownText = view.findChild<QLabel *>(QStringLiteral("errorText"));
        QVERIFY(shownText && shownText->isVisible());
        QCOMPARE(shownText->text(), text);

        auto *retry = view.findChild<QuibButton *>(QStringLiteral("retry"));
        QCOMPARE(retry != nullptr, withRefresh);
        // Made without a parent, so the test owns the button; without a refresh the result is
        // null.
        const std::unique_ptr<QWidget> refresh(view.makeRefreshButton());
        QCOMPARE(refresh != nullptr, withRefresh);
        if (!retry) {
            return;
        }
        // Retry keeps the error on screen (busy) until the new result replaces it.
        g_script = {};
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(view.shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(retry->isBusy());
        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::data);
        QCOMPARE(shownValue(view), QStringLiteral("1"));
        // Waited for separately, since the refresh may finish a little after its data is on
        // screen.
        QTRY_VERIFY(!view.isRefreshing());
    }

    void withoutRereadsAfterFailureAFailureStaysAndAValueRereads()
    {
        int runs = 0;
        auto onRefresh = [&runs]() -> QCoro::Task<> {
            ++runs;
            co_return;
        };
        g_script.apiFailure = QStringLiteral("Down.");
        AsyncValueView<int> view(numberProvider, valueLabel, onRefresh);
        view.setRereadsAfterFailure(false);
        // Made before the failure, so the button exists already and has to hide itself once
        // rereading is ruled out.
        QWidget *button = view.makeRefreshButton(&view);
        view.show();
        QVERIFY(view.hasRefresh()); // nothing failed yet
        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::error);
        QVERIFY(!view.findChild<QuibButton *>(QStringLiteral("retry")));
        QVERIFY(!view.hasRefresh());
        QVERIFY(!button->isVisible());
        // After the failure a direct call must do nothing either, so runs stays 0.
        view.refresh();
        QCOMPARE(runs, 0);

        AsyncValueView<int> shown(numberProvider, valueLabel, onRefresh);
        shown.setRereadsAfterFailure(false);
        g_script = {};
        // The provider still holds the failure from the first half; invalidating it starts a run
        // that meets the cleared script.
        m_container->invalidate(numberProvider);
        shown.show();
        m_gate.open();
        QTRY_COMPARE(shown.shown(), AsyncValueViewBase::Shown::data);
        QVERIFY(shown.hasRefresh());
        shown.refresh();
        // onRefresh never suspends, so its count can be checked right after the call.
        QCOMPARE(runs, 1);
    }

    void reloadKeepsTheDataUntilTheNewValue()
    {
        int builds = 0;
        AsyncValueView<int> view(numberProvider, [&builds](const int &value) {
            ++builds;
            return valueLabel(value);
        });
        view.show();
        m_gate.open();
        QTRY_VERIFY(view.body());
        QWidget *first = view.body();

        m_container->invalidate(numberProvider);
        QCOMPARE(view.body(), first); // the listener fired; nothing was rebuilt
        QCOMPARE(builds, 1);
        QVERIFY(!loadingSpinnerShown(view));

        // The reload is already waiting at the gate, but it reads the value only afterwards and so
        // returns 2.
        g_script.value = 2;
        m_gate.open();
        QTRY_COMPARE(shownValue(view), QStringLiteral("2"));
        QCOMPARE(builds, 2);
    }

    void aViewAskedToShowsTheSpinnerAtEveryReload_data()
    {
        QTest::addColumn<bool>("fromError");
        QTest::newRow("refresh over the data") << false;
        QTest::newRow("retry over the error") << true;
    }

    void aViewAskedToShowsTheSpinnerAtEveryReload()
    {
        QFETCH(bool, fromError);
        AsyncValueView<int> view(numberProvider, valueLabel, refreshOf(numberProvider));
        // Reverses the default that the other tests rely on, where a reload leaves the old data or
        // error on screen.
        view.setSpinnerOnReload(true);
        view.show();
        if (fromError) {
            g_script.apiFailure = QStringLiteral("Down.");
        }
        m_gate.open();
        QTRY_COMPARE(view.shown(),
            fromError ? AsyncValueViewBase::Shown::error : AsyncValueViewBase::Shown::data);
        // Replaces the whole script, so a failure set above is cleared too and the reload yields 2
        // in both rows.
        g_script = { .value = 2 };
        if (fromError) {
            view.findChild<QuibButton *>(QStringLiteral("retry"))->click();
        } else {
            view.refresh();
        }
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::loading);
        QVERIFY(loadingSpinnerShown(view));
        m_gate.open();
        QTRY_COMPARE(shownValue(view), QStringLiteral("2"));
    }

    // Unlike an invalidated provider, one whose input changed no longer shows its old number while
    // it computes.
    void recomputeOfAWatchedProviderShowsTheSpinner()
    {
        AsyncValueView<int> view(numberProvider, valueLabel, refreshOf(numberProvider));
        view.show();
        m_gate.open();
        QTRY_COMPARE(shownValue(view), QStringLiteral("1"));

        // The new run reads offset 10 and adds the script's value 1, hence the 11 below.
        m_container->set(offsetProvider, 10);
        QCOMPARE(view.shown(), AsyncValueViewBase::Shown::loading);
        QVERIFY(loadingSpinnerShown(view));
        m_gate.open();
        QTRY_COMPARE(shownValue(view), QStringLiteral("11"));
    }

    void failingRefreshShowsTheErrorInPlaceOfTheData()
    {
        AsyncValueView<int> view(numberProvider, valueLabel, refreshOf(numberProvider));
        view.show();
        m_gate.open();
        QTRY_COMPARE(shownValue(view), QStringLiteral("1"));

        g_script.apiFailure = QStringLiteral("Request failed (503).");
        // The new run waits at the gate, so the old number must still be there until the failure
        // arrives.
        view.refresh();
        QVERIFY(view.isRefreshing());
        QCOMPARE(shownValue(view), QStringLiteral("1"));
        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::error);
        QCOMPARE(view.errorText(), QStringLiteral("Request failed (503)."));
        QTRY_VERIFY(!view.isRefreshing());
    }

    void f5AndTheButtonRunOneRefreshAtATime()
    {
        // This refresh leaves the provider alone and just waits at the gate, so it stays running
        // until the test opens it.
        int runs = 0;
        auto onRefresh = [&runs]() -> QCoro::Task<> {
            ++runs;
            co_await qCoro(g_gate, &Gate::opened);
        };
        AsyncValueView<int> view(numberProvider, valueLabel, onRefresh);
        QWidget *button = view.makeRefreshButton();
        button->setParent(&view);
        view.show();
        // Keyboard focus and shortcuts depend on an active window, so that is waited for before F5
        // is sent.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.setFocus();
        m_gate.open();
        QTRY_COMPARE(view.shown(), AsyncValueViewBase::Shown::data);

        QTest::keyClick(&view, Qt::Key_F5);
        QCOMPARE(runs, 1);
        QVERIFY(view.isRefreshing());
        // This key press and the refresh() below fall into the running refresh and must be
        // dropped, leaving runs at 1.
        QTest::keyClick(&view, Qt::Key_F5);
        auto *icon = button->findChild<QAbstractButton *>();
        QVERIFY(!icon->isVisible()); // the button shows a spinner meanwhile
        view.refresh();
        QCOMPARE(runs, 1);

        m_gate.open();
        QTRY_VERIFY(!view.isRefreshing());
        QVERIFY(icon->isVisible());
        // With the first refresh finished, a new one is accepted again and runs becomes 2.
        QTest::mouseClick(icon, Qt::LeftButton);
        QCOMPARE(runs, 2);
        m_gate.open();
        QTRY_VERIFY(!view.isRefreshing());
    }

    void rebuiltBodyKeepsItsScrollPosition()
    {
        auto tallList = [](const int &value) {
            auto *area = new QScrollArea;
            auto *content = new QLabel(QString::number(value));
            content->setMinimumHeight(3000);
            area->setWidget(content);
            return area;
        };
        AsyncValueView<int> view(numberProvider, tallList);
        view.resize(300, 400);
        view.show();
        m_gate.open();
        QTRY_VERIFY(view.body());
        // Guarded: the new body may take the address of the one it replaces.
        const QPointer<QScrollArea> before(qobject_cast<QScrollArea *>(view.body()));
        // The range exists only after layout, and a value set earlier would be cut to the smaller
        // maximum. Content 3000 high in a view 400 high leaves ample room for 500.
        QTRY_VERIFY(before->verticalScrollBar()->maximum() > 500);
        before->verticalScrollBar()->setValue(500);

        m_container->invalidate(numberProvider);
        g_script.value = 2;
        m_gate.open();
        QTRY_VERIFY(view.body() != before.data());
        auto *after = qobject_cast<QScrollArea *>(view.body());
        QVERIFY(after);
        // The new area also gets its range only when laid out, so the position may be restored a
        // moment later.
        QTRY_COMPARE(after->verticalScrollBar()->value(), 500);
    }

    void aShorterRebuiltBodyEndsAtItsEnd()
    {
        const auto tall = [](int height) {
            auto *area = new QScrollArea;
            auto *content = new QLabel(QStringLiteral("rows"));
            content->setMinimumHeight(height);
            area->setWidget(content);
            area->resize(300, 400);
            return area;
        };
        AsyncValueViewBase view;
        view.resize(300, 400);
        view.show();
        view.showData(tall(3000));
        auto *before = qobject_cast<QScrollArea *>(view.body());
        QTRY_VERIFY(before->verticalScrollBar()->maximum() > 0);
        before->verticalScrollBar()->setValue(before->verticalScrollBar()->maximum());

        // Laid out before it is shown, a few pixels shorter: its range never grows again.
        QScrollArea *after = tall(2990);
        after->show();
        QTRY_VERIFY(after->verticalScrollBar()->maximum() > 0);
        const int end = after->verticalScrollBar()->maximum();
        // Makes sure the old position really lies beyond the new end; otherwise the last check
        // would prove nothing.
        QVERIFY(end < before->verticalScrollBar()->value());
        view.showData(after, true);
        // Checked without waiting: the range is final already, so the position has to be cut to
        // the end within showData().
        QCOMPARE(after->verticalScrollBar()->value(), end);
    }

private:
    // Optional so that init() can build a new container and cleanup() can destroy it between
    // tests.
    std::optional<ProviderContainer> m_container;
    Gate m_gate;
};

ZELQA_TEST(AsyncValueViewTest);
#include "async_value_view_test.moc"
