/*
 * Lists the screens and windows that can be shared and grabs a still picture of any of them. The
 * id string is the link between the two: listing builds it from a prefix plus a screen name or
 * window number, and grabbing parses it again and looks the source up afresh. Listing grabs each
 * candidate through that same path, so a source is offered only if it could be grabbed just then.
 */
#include "core/media/engine/capture/capture_sources.h"

#include "core/media/engine/capture/x11_windows.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace media_engine {

namespace capture_sources {

const QString kScreen = QStringLiteral("screen:");
const QString kWindow = QStringLiteral("window:");

QScreen *screenNamed(const QString &name)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return nullptr;
}

// `index` counts from 0 and the title from 1: index 1 of 2 gives "Screen 2", with the model in
// brackets if known. A lone screen needs no number.
QString screenTitle(const QScreen *screen, qsizetype index, qsizetype count)
{
    const QString number = QStringLiteral("Screen %1").arg(index + 1);
    if (count == 1) {
        return QStringLiteral("Entire screen");
    }
    return screen->model().isEmpty() ? number
                                     : number + QStringLiteral(" (") + screen->model() + ')';
}

} // namespace capture_sources

QList<CaptureSource> listCaptureSources(QSize thumbnailSize)
{
    QList<CaptureSource> sources;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QString id = capture_sources::kScreen + screens[i]->name();
        const QImage picture = grabCaptureSource(id);
        // A compositor that refuses the grab gives nothing to share.
        if (picture.isNull()) {
            continue;
        }
        // Position and count come from the full screen list, so skipped screens leave the
        // numbering unchanged: if the first of two is refused, the other is still "Screen 2".
        sources.append(
            CaptureSource { id, capture_sources::screenTitle(screens[i], i, screens.size()),
                picture.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation) });
    }
    for (const X11Window &window : otherApplicationsWindows()) {
        const QString id = capture_sources::kWindow + QString::number(window.id);
        const QImage picture = grabCaptureSource(id);
        if (picture.isNull()) {
            continue;
        }
        sources.append(CaptureSource { id, window.title,
            picture.scaled(thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation) });
    }
    return sources;
}

QImage grabCaptureSource(const QString &id)
{
    if (id.startsWith(capture_sources::kScreen)) {
        // Null once no screen has this name, as after unplugging, which yields a null picture.
        QScreen *screen = capture_sources::screenNamed(id.mid(capture_sources::kScreen.size()));
        return screen ? screen->grabWindow(0).toImage() : QImage();
    }
    if (id.startsWith(capture_sources::kWindow)) {
        bool ok = false;
        // Text that is not a number clears `ok`. Zero is refused too, because grabWindow(0) means
        // the whole screen, not a window.
        const quint32 window = id.mid(capture_sources::kWindow.size()).toUInt(&ok);
        QScreen *screen = QGuiApplication::primaryScreen();
        // A closed window grabs as nothing.
        return ok && window != 0 && screen ? screen->grabWindow(WId(window)).toImage() : QImage();
    }
    return {};
}

} // namespace media_engine
