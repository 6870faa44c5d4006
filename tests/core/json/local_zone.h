#pragma once

#include <QByteArray>
#include <ctime>

/// Puts the process in a fixed local time zone (POSIX form, no zone database needed) and
/// restores the previous one, so local-time results do not depend on the machine.
class LocalZone
{
public:
    explicit LocalZone(const char *posixZone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", posixZone);
        tzset();
    }

    ~LocalZone()
    {
        if (m_hadZone) {
            qputenv("TZ", m_previous);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_hadZone;
    QByteArray m_previous;
};

// POSIX zone strings count hours west as positive: "WST+5" is five hours behind UTC.
inline constexpr const char *kFiveHoursWest = "WST+5";
inline constexpr const char *kThreeHoursEast = "EAT-3";
