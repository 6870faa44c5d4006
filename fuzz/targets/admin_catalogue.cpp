#include "../reply_readers.h"
#include "models/admin_catalogue.h"

void readReply(const Json &reply)
{
    fuzz::readRecords<CatProduct, CatPlan, CatProductDetail, CatTool, CatToolDetail,
        CatScholarship, CatScholarshipDetail>(reply);
}
