/*
 * Tries one reply as product, plan, tool and scholarship records.
 */
#include "models/admin/admin_catalogue.h"
#include "../reply_readers.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<CatProduct, CatPlan, CatProductDetail, CatTool, CatToolDetail, CatScholarship,
        CatScholarshipDetail>(reply);
}
