/*
 * Parses the research library: its home, category pages, details, chapter texts, the result of
 * marking sections, and the member's own works. Larger records are assembled from small ones
 * through listOf and optionalRecord. Most replies are read straight from the given object, but
 * chapter content and mark results are unwrapped with json::dataObject first. Where a nested
 * object is read by hand, a catch adds its key to the error, so the reported place leads from the
 * outside in.
 */
#include "models/member/research.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

ResearchCategoryRow ResearchCategoryRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchCategoryRow row;
    row.slug = json::text(obj, "slug");
    row.name = json::text(obj, "name");
    row.description = json::optionalText(obj, "description");
    row.count = json::integer(obj, "count");
    return row;
}

ResearchCard ResearchCard::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchCard card;
    card.slug = json::text(obj, "slug");
    card.title = json::text(obj, "title");
    card.summary = json::optionalText(obj, "summary");
    card.category = json::optionalText(obj, "category");
    card.author = json::optionalText(obj, "author");
    card.publishedAgo = json::optionalText(obj, "published_ago");
    // Optional here, so a card without progress differs from one at 0 percent; ResearchDetail
    // keeps a plain number instead.
    card.percent = json::optionalInteger(obj, "percent");
    return card;
}

ResearchHome ResearchHome::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchHome home;
    home.categories = json::listOf<ResearchCategoryRow>(obj, "categories");
    home.recent = json::listOf<ResearchCard>(obj, "recent");
    // The key "continue" is a C++ keyword, so the field needs another name.
    home.continueReading = json::listOf<ResearchCard>(obj, "continue");
    return home;
}

ResearchCategoryPage ResearchCategoryPage::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // The category is required, so a page without it fails even if it lists items. This call stays
    // outside the try, whose catch adds "category" only to failures of the two reads inside.
    const JsonView category = json::requiredObject(obj, "category");
    ResearchCategoryPage page;
    try {
        page.name = json::text(category, "name");
        page.description = json::optionalText(category, "description");
    } catch (const JsonParseError &e) {
        throw e.inside("category");
    }
    // Read from the outer object: the items sit beside "category", not in it.
    page.items = json::dataListOf<ResearchCard>(obj);
    return page;
}

ResearchSectionRef ResearchSectionRef::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // The id is checked and then dropped: a section entry without one fails, though only its
    // heading is kept.
    static_cast<void>(json::requiredId(obj));
    return ResearchSectionRef { json::text(obj, "heading") };
}

ResearchChapterRef ResearchChapterRef::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchChapterRef chapter;
    chapter.id = json::requiredId(obj);
    chapter.title = json::text(obj, "title");
    chapter.sections = json::listOf<ResearchSectionRef>(obj, "sections");
    return chapter;
}

ResearchDetail ResearchDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchDetail detail;
    detail.slug = json::text(obj, "slug");
    detail.title = json::text(obj, "title");
    detail.summary = json::optionalText(obj, "summary");
    detail.category = json::optionalText(obj, "category");
    detail.author = json::optionalText(obj, "author");
    detail.publishedAt = json::optionalText(obj, "published_at");
    detail.views = json::integer(obj, "views");
    detail.percent = json::integer(obj, "percent");
    detail.chapters = json::listOf<ResearchChapterRef>(obj, "chapters");
    return detail;
}

ChapterRef ChapterRef::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // Braces evaluate from left to right, so the id is checked before the title is read. The order
    // must also match the fields of ChapterRef.
    return ChapterRef { json::requiredId(obj), json::text(obj, "title") };
}

ResearchSection ResearchSection::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // Heading and body are both texts, so swapping them would compile and show them in each
    // other's place.
    return ResearchSection { json::requiredId(obj), json::text(obj, "heading"),
        json::text(obj, "body") };
}

ResearchChapterContent ResearchChapterContent::fromJson(JsonView json)
{
    const JsonView data = json::dataObject(json);
    ResearchChapterContent content;
    // Two nested levels: the inner catch adds "chapter", the outer one "data". A bad chapter title
    // is placed at "data", "chapter", "title", while a bad "research_title" gets only "data".
    try {
        const JsonView chapter = json::requiredObject(data, "chapter");
        try {
            // Checked for presence only; the content struct does not carry the chapter's id.
            static_cast<void>(json::requiredId(chapter));
            content.title = json::text(chapter, "title");
            content.sections = json::listOf<ResearchSection>(chapter, "sections");
        } catch (const JsonParseError &e) {
            throw e.inside("chapter");
        }
        content.researchTitle = json::text(data, "research_title");
        // Both neighbours are optional and independent, so a first chapter can come without "prev"
        // and a last one without "next".
        content.prev = json::optionalRecord<ChapterRef>(data, "prev");
        content.next = json::optionalRecord<ChapterRef>(data, "next");
        content.doneSectionIds = json::integerList(data, "done_section_ids");
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
    return content;
}

ResearchMarkResult ResearchMarkResult::fromJson(JsonView json)
{
    const JsonView data = json::dataObject(json);
    try {
        ResearchMarkResult result;
        // Both values are required, unlike the done list in the chapter content: falling back to 0
        // percent or an empty list would look like lost progress.
        result.percent = json::requiredInteger(data, "percent");
        result.done = json::requiredIntegerList(data, "done_section_ids");
        return result;
    } catch (const JsonParseError &e) {
        throw e.inside("data");
    }
}

MyResearchRow MyResearchRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    MyResearchRow row;
    // Uses the plain integer reader, not requiredId as the chapters and sections do.
    row.id = json::integer(obj, "id");
    row.title = json::text(obj, "title");
    row.category = json::optionalText(obj, "category");
    row.status = json::text(obj, "status", QStringLiteral("draft"));
    row.chaptersCount = json::integer(obj, "chapters_count");
    row.reviewNote = json::optionalText(obj, "review_note");
    row.updatedAgo = json::optionalText(obj, "updated_ago");
    // Not kept, but a reply that sends them in another type is not the reply we know.
    static_cast<void>(json::optionalText(obj, "slug"));
    static_cast<void>(json::optionalText(obj, "status_label"));
    return row;
}
