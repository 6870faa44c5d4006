#include "models/admin_vpn.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

VpnPage VpnPage::fromJson(const Json &reply)
{
    const Json &body = json::object(reply);
    static const Json noMeta = Json::object();
    const Json *found = json::optionalObject(body, "meta");
    const Json &meta = found ? *found : noMeta;
    VpnPage page;
    for (const Json *row : json::objectList(body, "data")) {
        page.data.push_back(*row);
    }
    page.page = json::integer(meta, "page", 1);
    page.lastPage = json::integer(meta, "last_page", 1);
    page.total = json::integer(meta, "total", qint64(page.data.size()));
    return page;
}
