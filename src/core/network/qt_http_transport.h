#pragma once

#include "core/http_transport.h"

class QNetworkAccessManager;

/// The transport over Qt Network: one network manager per transport.
class QtHttpTransport : public HttpTransport
{
public:
    QtHttpTransport(Cookies cookies, QObject *parent);

    QCoro::Task<HttpReply> send(HttpRequest request) override;

private:
    QNetworkAccessManager *m_network;
};
