/*
 * Sends an author's edits to a draft, its chapters and its sections to "/my-research" and parses
 * what comes back. Three path helpers cover the three levels; chapters and sections are addressed
 * by their own ids, without the draft's. Calls that change chapters, save or delete a section or
 * reorder a level return nothing, so the caller must load the draft again to see the outcome.
 * Submitting and importing return a text to show, taken from the reply or from a fixed fallback.
 */
#include "data/member/research_author_repository.h"

#include "core/json.h"
#include "data/server_message.h"

#include <nlohmann/json.hpp>

namespace research_author_paths {

// `rest` is empty for the draft itself; otherwise it starts with a slash: (5, u"/submit") gives
// "/my-research/5/submit".
QString draftPath(qint64 id, QStringView rest = {})
{
    return QStringLiteral("/my-research/") + QString::number(id) + rest.toString();
}

// The id alone selects the chapter: (9, u"/sections") gives "/my-research/chapters/9/sections",
// with no draft id in it.
QString chapterPath(qint64 chapterId, QStringView rest = {})
{
    return QStringLiteral("/my-research/chapters/") + QString::number(chapterId) + rest.toString();
}

QString sectionPath(qint64 sectionId)
{
    return QStringLiteral("/my-research/sections/") + QString::number(sectionId);
}

} // namespace research_author_paths

const ServiceProvider<ResearchAuthorRepository> researchAuthorRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<ResearchAuthorRepository>(c.read(apiClientProvider));
    });

const FutureFamily<ResearchDraft, qint64> researchDraftProvider(
    [](Ref ref, qint64 id) { return ref.read(researchAuthorRepositoryProvider).get(id); });

const FutureProvider<std::vector<ResearchCategoryChoice>> researchCategoriesProvider(
    [](Ref ref) { return ref.read(researchAuthorRepositoryProvider).categories(); });

QCoro::Task<ResearchDraft> ResearchAuthorRepository::get(qint64 id)
{
    co_return json::dataRecord<ResearchDraft>(
        co_await m_api.get(research_author_paths::draftPath(id)));
}

QCoro::Task<ResearchDraft> ResearchAuthorRepository::create(QString title)
{
    // A braced list holding one pair that starts with a string still becomes an object in
    // nlohmann::json: {"title": ...}.
    const Json body = { { "title", title.toStdString() } };
    co_return json::dataRecord<ResearchDraft>(
        co_await m_api.post(QStringLiteral("/my-research"), body));
}

QCoro::Task<ResearchDraft> ResearchAuthorRepository::updateDetails(
    qint64 id, QString title, std::optional<qint64> categoryId, QString summary)
{
    // All three fields are sent on each call, so the caller must pass the current values of those
    // it does not want to change. Both arms of the conditional are wrapped in Json because a
    // number and nullptr have no common type.
    const Json body = { { "title", title.toStdString() },
        { "research_category_id", categoryId ? Json(*categoryId) : Json(nullptr) },
        { "summary", summary.toStdString() } };
    co_return json::dataRecord<ResearchDraft>(
        co_await m_api.put(research_author_paths::draftPath(id), body));
}

QCoro::Task<> ResearchAuthorRepository::deleteDraft(qint64 id)
{
    co_await m_api.del(research_author_paths::draftPath(id));
}

QCoro::Task<QString> ResearchAuthorRepository::submit(qint64 id)
{
    // The reply is passed on whole, since messageOr looks for the text to show and the draft
    // itself is not parsed. A caller needing the new state has to call get().
    co_return messageOr(co_await m_api.post(research_author_paths::draftPath(id, u"/submit")),
        QStringLiteral("Submitted."));
}

QCoro::Task<> ResearchAuthorRepository::addChapter(qint64 researchId, QString title)
{
    const Json body = { { "title", title.toStdString() } };
    co_await m_api.post(research_author_paths::draftPath(researchId, u"/chapters"), body);
}

QCoro::Task<> ResearchAuthorRepository::renameChapter(qint64 chapterId, QString title)
{
    const Json body = { { "title", title.toStdString() } };
    co_await m_api.put(research_author_paths::chapterPath(chapterId), body);
}

QCoro::Task<> ResearchAuthorRepository::deleteChapter(qint64 chapterId)
{
    co_await m_api.del(research_author_paths::chapterPath(chapterId));
}

QCoro::Task<DraftSection> ResearchAuthorRepository::addSection(qint64 chapterId, QString heading)
{
    // "body" is sent as an empty text instead of being left out, so the section starts with a
    // defined content.
    const Json body = { { "heading", heading.toStdString() }, { "body", "" } };
    co_return json::dataRecord<DraftSection>(
        co_await m_api.post(research_author_paths::chapterPath(chapterId, u"/sections"), body));
}

QCoro::Task<DraftSection> ResearchAuthorRepository::section(qint64 sectionId)
{
    co_return json::dataRecord<DraftSection>(
        co_await m_api.get(research_author_paths::sectionPath(sectionId)));
}

// Heading and body travel together, so changing one means sending the other along unchanged; an
// empty body is sent as it is.
QCoro::Task<> ResearchAuthorRepository::saveSection(qint64 sectionId, QString heading, QString body)
{
    const Json payload = { { "heading", heading.toStdString() }, { "body", body.toStdString() } };
    co_await m_api.put(research_author_paths::sectionPath(sectionId), payload);
}

QCoro::Task<> ResearchAuthorRepository::deleteSection(qint64 sectionId)
{
    co_await m_api.del(research_author_paths::sectionPath(sectionId));
}

// `researchId` is the draft's id for both levels. For sections no chapter id is sent, so the ids
// themselves have to tell which chapter is meant.
QCoro::Task<> ResearchAuthorRepository::reorder(
    qint64 researchId, DraftLevel level, std::vector<qint64> ids)
{
    // The position in `ids` is the new order: sections 8 and 6 swapped give {"type": "section",
    // "ids": [8, 6]}. A level other than `chapter` is sent as "section", so a new DraftLevel value
    // needs its own case here.
    const Json body
        = { { "type", level == DraftLevel::chapter ? "chapter" : "section" }, { "ids", ids } };
    co_await m_api.post(research_author_paths::draftPath(researchId, u"/reorder"), body);
}

QCoro::Task<QString> ResearchAuthorRepository::importContent(qint64 researchId, DraftImport source)
{
    MultipartForm form;
    // File and text are tested independently: with both set, both are sent, and with neither the
    // form goes out without content.
    if (source.filePath) {
        form.addFile(QStringLiteral("document"), *source.filePath);
    }
    if (source.text && !source.text->isEmpty()) {
        form.addField(QStringLiteral("text"), *source.text);
    }
    if (source.progress) {
        // Moving is fine because `source` was taken by value and belongs to this coroutine.
        form.onProgress(std::move(source.progress));
    }
    const JsonDocument reply = co_await m_api.post(
        research_author_paths::draftPath(researchId, u"/import"), std::move(form));
    co_return messageOr(reply, QStringLiteral("Imported."));
}

QCoro::Task<std::vector<ResearchCategoryChoice>> ResearchAuthorRepository::categories()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/my-research/categories"));
    // Reads "data" with listOf on the top-level object, where a missing list counts as empty
    // instead of an error.
    co_return json::listOf<ResearchCategoryChoice>(json::object(reply), "data");
}
