#pragma once

#include "core/media/capture_source.h"

#include <QList>
#include <QSize>

namespace media_engine {

/// Ids are "screen:<name>" or "window:<id>".
using CaptureSource = MediaCaptureSource;

/// The screens that can be grabbed here, then, on X11, the other applications' windows, each
/// with a thumbnail that fits `thumbnailSize`. On Wayland no window is offered, and a screen
/// only where the compositor lets the client grab it.
[[nodiscard]] QList<CaptureSource> listCaptureSources(QSize thumbnailSize);
/// A picture of the source, at its own size; null when it is gone or cannot be grabbed.
[[nodiscard]] QImage grabCaptureSource(const QString &id);

} // namespace media_engine
