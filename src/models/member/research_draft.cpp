/*
 * Builds the author's view of a paper from a server reply, working downwards: the paper reads its
 * own keys and hands "chapters" to DraftChapter, which hands "sections" to DraftSection. An id is
 * required at every level. ResearchCategoryChoice stands apart and reads one area a paper can be
 * filed under.
 */
#include "models/member/research_draft.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

DraftSection DraftSection::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DraftSection section;
    section.id = json::requiredId(obj);
    section.heading = json::text(obj, "heading");
    section.words = json::integer(obj, "words");
    section.body = json::optionalText(obj, "body");
    return section;
}

DraftChapter DraftChapter::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    DraftChapter chapter;
    chapter.id = json::requiredId(obj);
    chapter.title = json::text(obj, "title");
    chapter.sections = json::listOf<DraftSection>(obj, "sections");
    return chapter;
}

// The match is exact and case-sensitive, so an empty or unfamiliar status counts as not with the
// author. A reply without "status" is read as "draft" and so counts as with the author.
bool ResearchDraft::isWithAuthor() const
{
    return status == u"draft" || status == u"changes_requested";
}

ResearchDraft ResearchDraft::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchDraft draft;
    draft.id = json::requiredId(obj);
    draft.title = json::text(obj, "title");
    draft.summary = json::optionalText(obj, "summary");
    draft.categoryId = json::optionalInteger(obj, "category_id");
    draft.category = json::optionalText(obj, "category");
    draft.status = json::text(obj, "status", QStringLiteral("draft"));
    draft.reviewNote = json::optionalText(obj, "review_note");
    // Both permissions come from the reply and are not checked against isWithAuthor().
    draft.canEdit = json::isTrue(obj, "can_edit");
    draft.canSubmit = json::isTrue(obj, "can_submit");
    draft.chapters = json::listOf<DraftChapter>(obj, "chapters");
    return draft;
}

ResearchCategoryChoice ResearchCategoryChoice::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    return { json::requiredId(obj), json::requiredText(obj, "name") };
}
