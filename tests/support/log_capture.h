#pragma once

#include <QStringList>
#include <QtMessageHandler>

/// Collects the process's log lines while alive (they are not printed meanwhile). One at a
/// time; lines() holds what the newest capture saw.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        m_previous
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &,
                                         const QString &message) { lines().append(message); });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous = nullptr;
};
