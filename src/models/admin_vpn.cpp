/*
 * Turns one reply of a VPN list into a page: the rows are kept as JSON trees and the counts come
 * from "meta", or from defaults without it.
 */
#include "models/admin_vpn.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

VpnPage VpnPage::fromJson(JsonView reply)
{
    const JsonView body = json::object(reply);
    static const Json noMeta = Json::object();
    const std::optional<JsonView> found = json::optionalObject(body, "meta");
    const JsonView meta = found ? *found : noMeta;
    VpnPage page;
    for (const JsonView row : json::objectList(body, "data")) {
        page.data.push_back(json::tree(row));
    }
    page.page = json::integer(meta, "page", 1);
    page.lastPage = json::integer(meta, "last_page", 1);
    // Needs the rows read first: three rows and no total give 3.
    page.total = json::integer(meta, "total", qint64(page.data.size()));
    return page;
}
