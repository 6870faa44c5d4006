#pragma once

#include <QList>
#include <QString>

namespace media_engine {

struct X11Window
{
    quint32 id = 0;
    QString title;
};

/// The other applications' windows that the window manager lists, with their titles; none
/// off X11 or without a window manager that lists them.
[[nodiscard]] QList<X11Window> otherApplicationsWindows();

} // namespace media_engine
