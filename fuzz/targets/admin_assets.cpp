/*
 * Tries one reply as asset records, as asset pages and as a string map under "labels".
 */
#include "../reply_readers.h"
#include "models/admin/admin_asset.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<AdminAsset, AdminAssetOptions>(reply);
    // The same reply is read with two page arguments, 1 and 3.
    fuzz::attempt([&] { (void)AdminAssetPage::fromReply(reply, 1); });
    fuzz::attempt([&] { (void)AdminAssetPage::fromReply(reply, 3); });
    fuzz::onReplyAndData(
        reply, [](JsonView value) { (void)admin_asset_json::strMap(value, "labels"); });
}
