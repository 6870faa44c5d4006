#pragma once

#include <QString>

namespace payments {

/// Hands a gateway page to the browser when it is a safe payment page; returns whether it was
/// handed over.
bool openPage(const QString &address);

} // namespace payments
