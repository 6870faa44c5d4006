#pragma once

#include <QString>

class FakeServer;

/// One realistic row for every list the application shows, as the platform sends it: routed
/// on a fake server, every list screen has a row to read.
namespace list_rows {

/// Routes every list of the member area and of the admin console to a reply with one row.
/// Finance stays locked until financePin() is sent.
void route(FakeServer &server);

/// The PIN that unlocks finance on a routed server.
[[nodiscard]] QString financePin();

} // namespace list_rows
