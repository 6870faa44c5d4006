#pragma once

#include <QDebug>

/// Developer log line, always prefixed "[Zelqa] ". Never pass a token, password or body.
inline QDebug zLog()
{
    return qDebug().noquote().nospace() << "[Zelqa] ";
}
