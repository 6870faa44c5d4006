#include "support/test_registry.h"

#include "app/layer_wiring.h"
#include "core/http_transport.h"
#include "core/media/media_module.h"

#include <QApplication>
#include <QTest>
#include <map>

namespace testing_registry {
namespace {
std::map<std::string, Factory> &registry()
{
    static std::map<std::string, Factory> tests;
    return tests;
}

// What a test left queued runs to its end before the next class and before exit: an awaited
// signal resumes its coroutine from the event loop, and a frame dropped with the queue is lost.
// Only what is ready runs, a few hops deep; a test waits for its own timers.
void finishQueuedWork()
{
    for (int turn = 0; turn < 50; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
} // namespace

int add(const char *name, Factory factory)
{
    registry().emplace(name, std::move(factory));
    return 0;
}

// "test_core ApiClientTest" runs one class; further arguments go to QTest (test functions, -v2).
int runAll(int argc, char **argv)
{
    // The widget dialogs, not a desktop portal's: tests drive them like any other widget.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    layer_wiring::installNotices();
    media_module::useLinked(zelqa_media_module());
    network_module::useLinked(zelqa_network_module());
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && registry().count(args.at(1).toStdString())) {
        only = args.takeAt(1);
    }
    int failed = 0;
    for (const auto &[name, factory] : registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name)) {
            continue;
        }
        auto test = factory();
        failed += QTest::qExec(test.get(), args) != 0 ? 1 : 0;
        test.reset();
        finishQueuedWork();
    }
    return failed;
}
} // namespace testing_registry

int main(int argc, char **argv)
{
    return testing_registry::runAll(argc, argv);
}
