#pragma once

#include <QString>

class QUrl;

namespace payments {

/// Whether a gateway page may go to the browser: only https, or http while the API itself is
/// served over http from this machine (development and test servers).
[[nodiscard]] bool isOpenablePage(const QUrl &page, const QUrl &apiBase);

/// Hands `address` to the browser when isOpenablePage() allows it, against the running API
/// client's address; returns whether it was handed over.
bool openPage(const QString &address);

} // namespace payments
