#include "../reply_readers.h"
#include "models/admin_research.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<ReviewResearch, ReviewSection, ReviewChapter, ReviewHistory,
        ReviewResearchDetail, admin_research::ResearchCategoryRow>(reply);
    fuzz::attempt([&] { (void)ReviewQueue::fromReply(reply); });
}
