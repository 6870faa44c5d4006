/*
 * Tries one reply as the records of published research, its sections and chapters, and the
 * member's own drafts.
 */
#include "models/member/research.h"
#include "../reply_readers.h"
#include "models/member/research_draft.h"

void readReply(JsonView reply)
{
    fuzz::readRecords<ResearchCategoryRow, ResearchCard, ResearchHome, ResearchCategoryPage,
        ResearchSectionRef, ResearchChapterRef, ResearchDetail, ChapterRef, ResearchSection,
        ResearchChapterContent, ResearchMarkResult, MyResearchRow, DraftSection, DraftChapter,
        ResearchDraft, ResearchCategoryChoice>(reply);
}
