#pragma once

// The VPN service's administration reads its replies as plain JSON maps, apart from the pages
// of its three lists. A .cpp that reads the rows includes <nlohmann/json.hpp>.

#include "core/json_fwd.h"

#include <QtGlobal>
#include <vector>

/// One page of a VPN list (customers, devices or payments).
struct VpnPage
{
    /// The rows as the server sent them, each an object.
    std::vector<Json> data;
    qint64 page = 1;
    qint64 lastPage = 1;
    /// Rows in the whole list; without one in the reply, the rows of this page.
    qint64 total = 0;

    /// The service's own meta: "page", not "current_page". A "meta" or "data" of the wrong
    /// kind, a row that is no object or a count that is no number fails (JsonParseError).
    [[nodiscard]] static VpnPage fromJson(JsonView reply);
};
