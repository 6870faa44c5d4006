/*
 * Lists the titled windows of other applications by asking the X server through xcb's EWMH
 * helpers. One Ewmh wrapper is set up per call and handed to the functions that read a window's
 * title and process id. Windows of this process and windows without a title are left out, and a
 * missing X11 connection or a failed EWMH setup gives an empty list.
 */
#include "core/media/engine/capture/x11_windows.h"

#include <QGuiApplication>
#include <QWindow>

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <memory>

namespace media_engine {

namespace x11_windows {

// `ready` is set only once the atoms are loaded, so the destructor wipes nothing after a failed
// setup.
struct Ewmh
{
    xcb_ewmh_connection_t connection {};
    bool ready = false;
    ~Ewmh()
    {
        if (ready) {
            xcb_ewmh_connection_wipe(&connection);
        }
    }
};

QString titleOf(Ewmh &ewmh, xcb_window_t window)
{
    xcb_ewmh_get_utf8_strings_reply_t name {};
    if (xcb_ewmh_get_wm_name_reply(
            &ewmh.connection, xcb_ewmh_get_wm_name(&ewmh.connection, window), &name, nullptr)) {
        QString title = QString::fromUtf8(name.strings, qsizetype(name.strings_len));
        // Frees the reply that `name.strings` points into, so the title is copied out first.
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        if (!title.isEmpty()) {
            return title;
        }
    }
    // Older applications name their window in Latin-1 only.
    xcb_get_property_reply_t *legacy = xcb_get_property_reply(ewmh.connection.connection,
        xcb_get_property(
            ewmh.connection.connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024),
        nullptr);
    QString title;
    if (legacy) {
        // The request asks for at most 1024 four-byte units, so a longer title is cut at 4096
        // bytes.
        title = QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(legacy)),
            xcb_get_property_value_length(legacy));
        free(legacy);
    }
    return title;
}

// Also false when the window does not state its process id.
bool isOurs(Ewmh &ewmh, xcb_window_t window)
{
    uint32_t pid = 0;
    return xcb_ewmh_get_wm_pid_reply(
               &ewmh.connection, xcb_ewmh_get_wm_pid(&ewmh.connection, window), &pid, nullptr)
        && pid == uint32_t(getpid());
}

} // namespace x11_windows

QList<X11Window> otherApplicationsWindows()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) {
        return {};
    }
    x11_windows::Ewmh ewmh;
    xcb_intern_atom_cookie_t *cookies = xcb_ewmh_init_atoms(x11->connection(), &ewmh.connection);
    if (!xcb_ewmh_init_atoms_replies(&ewmh.connection, cookies, nullptr)) {
        return {};
    }
    ewmh.ready = true;

    xcb_ewmh_get_windows_reply_t clients {};
    if (!xcb_ewmh_get_client_list_reply(
            &ewmh.connection, xcb_ewmh_get_client_list(&ewmh.connection, 0), &clients, nullptr)) {
        return {};
    }
    QList<WId> ours;
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        // winId() would create a native window for a QWindow that has none yet.
        if (window->handle()) {
            ours.append(window->winId());
        }
    }
    QList<X11Window> windows;
    for (uint32_t i = 0; i < clients.windows_len; ++i) {
        const xcb_window_t window = clients.windows[i];
        // The id check still catches our own windows when their process id cannot be read.
        if (ours.contains(WId(window)) || x11_windows::isOurs(ewmh, window)) {
            continue;
        }
        const QString title = x11_windows::titleOf(ewmh, window);
        if (!title.isEmpty()) {
            windows.append(X11Window { window, title });
        }
    }
    xcb_ewmh_get_windows_reply_wipe(&clients);
    return windows;
}

} // namespace media_engine
