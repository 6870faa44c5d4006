#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

/// Stands in for the browser while it lives: every address handed to the system with one of
/// the usual schemes is recorded instead of opened.
class BrowserRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

    BrowserRecorder()
    {
        for (const char *scheme : kSchemes) {
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
        }
    }
    ~BrowserRecorder() override
    {
        for (const char *scheme : kSchemes) {
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        }
    }

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    static constexpr const char *kSchemes[]
        = { "http", "https", "file", "javascript", "data", "rtsp", "mailto" };
};
