/*
 * Reads the research review from the server's replies: the queue, one research with its chapters
 * and history, and the categories. The parsers nest: a detail reads its head with the same parser
 * as a queue row, then its chapters, which in turn read their sections. An error thrown at a lower
 * level ends the whole load. Status words go through one table in ReviewResearch::statusOf.
 */
#include "models/admin/admin_research.h"

#include "core/json.h"

#include <nlohmann/json.hpp>

ReviewResearch ReviewResearch::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ReviewResearch r;
    r.id = json::requiredId(obj);
    r.title = json::text(obj, "title");
    // The default word "draft" is passed as the fallback and mapped like a sent one, so a missing
    // status ends as Draft by way of the table.
    r.status = statusOf(json::text(obj, "status", r.status.text));
    r.statusLabel = json::text(obj, "status_label");
    r.chaptersCount = json::integer(obj, "chapters_count");
    r.category = json::optionalText(obj, "category");
    r.author = json::optionalText(obj, "author");
    r.reviewer = json::optionalText(obj, "reviewer");
    r.updatedAt = json::dateTime(obj, "updated_at");
    return r;
}

StatusWord<ReviewStatus> ReviewResearch::statusOf(const QString &word)
{
    // A new status needs both an enum value and a pair here; with the enum value alone its word
    // would still match nothing. Words must match as the server spells them, such as
    // "under_review".
    static constexpr std::pair<const char *, ReviewStatus> known[] { { "draft",
                                                                         ReviewStatus::Draft },
        { "submitted", ReviewStatus::Submitted }, { "under_review", ReviewStatus::UnderReview },
        { "changes_requested", ReviewStatus::ChangesRequested },
        { "published", ReviewStatus::Published }, { "approved", ReviewStatus::Approved },
        { "archived", ReviewStatus::Archived } };
    return StatusWord<ReviewStatus>::of(word, known);
}

// Takes the whole reply and not just its "data", because the count lies beside the list in "meta".
// Without "meta" the count stays 0.
ReviewQueue ReviewQueue::fromReply(JsonView reply)
{
    ReviewQueue queue;
    queue.data = json::dataListOf<ReviewResearch>(reply);
    if (const std::optional<JsonView> meta = json::optionalObject(reply, "meta")) {
        try {
            queue.reviewCount = json::integer(*meta, "review_count");
        } catch (const JsonParseError &e) {
            throw e.inside("meta");
        }
    }
    return queue;
}

ReviewSection ReviewSection::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    (void)json::requiredId(obj); // not kept, but a section without one is not a section
    // Filled by position: heading and body are both QString, so swapping the members in the header
    // would swap the texts without a compile error.
    return { json::text(obj, "heading"), json::text(obj, "body") };
}

ReviewChapter ReviewChapter::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    (void)json::requiredId(obj);
    return { json::text(obj, "title"), json::listOf<ReviewSection>(obj, "sections") };
}

ReviewHistory ReviewHistory::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    // Also by position, with comment and reviewer of the same type. Unlike sections and chapters,
    // a history step needs no id.
    return { json::text(obj, "action"), json::optionalText(obj, "comment"),
        json::optionalText(obj, "reviewer"), json::dateTime(obj, "created_at") };
}

ReviewResearchDetail ReviewResearchDetail::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ReviewResearchDetail d;
    // The head's keys lie in the same object as the detail's, so the object is passed on whole,
    // and a detail without an id fails here.
    d.research = ReviewResearch::fromJson(obj);
    d.canManage = json::isTrue(obj, "can_manage");
    d.chapters = json::listOf<ReviewChapter>(obj, "chapters");
    // The history arrives under "reviews", not under its member's name.
    d.history = json::listOf<ReviewHistory>(obj, "reviews");
    d.summary = json::optionalText(obj, "summary");
    d.reviewNote = json::optionalText(obj, "review_note");
    d.authorEmail = json::optionalText(obj, "author_email");
    return d;
}

namespace admin_research {

ResearchCategoryRow ResearchCategoryRow::fromJson(JsonView json)
{
    const JsonView obj = json::object(json);
    ResearchCategoryRow c;
    // A category without an id is refused, whereas a missing description just leaves the optional
    // empty.
    c.id = json::requiredId(obj);
    c.name = json::text(obj, "name");
    c.slug = json::text(obj, "slug");
    c.position = json::integer(obj, "position");
    c.researchesCount = json::integer(obj, "researches_count");
    c.description = json::optionalText(obj, "description");
    return c;
}

} // namespace admin_research
