#include "../reply_readers.h"
#include "models/admin_catalogue.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<CatProduct, CatPlan, CatProductDetail, CatTool, CatToolDetail,
        CatScholarship, CatScholarshipDetail>(reply);
}
