/*
 * Tries one reply as the records of research review, then as the whole review queue.
 */
#include "models/admin/admin_research.h"
#include "../reply_readers.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<ReviewResearch, ReviewSection, ReviewChapter, ReviewHistory,
        ReviewResearchDetail, admin_research::ResearchCategoryRow>(reply);
    fuzz::attempt([&] { (void)ReviewQueue::fromReply(reply); });
}
