/*
 * Serves the reading side of the research library: home, category, paper, chapter, reading marks
 * and the member's own list. The providers, keyed by slug or by slug and chapter where needed,
 * forward to the repository, which builds the path and parses the reply. Some replies go whole to
 * the type's own fromJson, others through the shared "data" helpers. Marking a section has no
 * provider; its result is returned straight to the caller.
 */
#include "data/member/research_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

namespace research_api {

// A slug from a reply stays one path segment whatever it holds.
QString paperPath(const QString &slug, QStringView rest = {})
{
    // The slug is escaped but `rest` is appended as it is, so callers pass just fixed text and
    // numbers there.
    return QStringLiteral("/research/") + ApiClient::pathSegment(slug) + rest.toString();
}

} // namespace research_api

const ServiceProvider<ResearchRepository> researchRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<ResearchRepository>(c.read(apiClientProvider));
});

const FutureProvider<ResearchHome> researchHomeProvider(
    [](Ref ref) { return ref.read(researchRepositoryProvider).home(); });

const FutureFamily<ResearchCategoryPage, QString> researchCategoryProvider(
    [](Ref ref, QString slug) { return ref.read(researchRepositoryProvider).category(slug); });

const FutureFamily<ResearchDetail, QString> researchDetailProvider(
    [](Ref ref, QString slug) { return ref.read(researchRepositoryProvider).detail(slug); });

// Chapter ids are paired with the paper's slug because the request path needs both; the key's
// equality and hash cover both fields.
const FutureFamily<ResearchChapterContent, ResearchChapterKey> researchChapterProvider(
    [](Ref ref, ResearchChapterKey key) {
        return ref.read(researchRepositoryProvider).chapter(key.slug, key.chapterId);
    });

const FutureProvider<std::vector<MyResearchRow>> myResearchProvider(
    [](Ref ref) { return ref.read(researchRepositoryProvider).mine(); });

QCoro::Task<ResearchHome> ResearchRepository::home()
{
    co_return ResearchHome::fromJson(co_await m_api.get(QStringLiteral("/research")));
}

QCoro::Task<ResearchCategoryPage> ResearchRepository::category(QString slug)
{
    // The category path has its own prefix and so does not go through paperPath, but the slug gets
    // the same escaping.
    const QString path = QStringLiteral("/research/category/") + ApiClient::pathSegment(slug);
    co_return ResearchCategoryPage::fromJson(co_await m_api.get(path));
}

QCoro::Task<ResearchDetail> ResearchRepository::detail(QString slug)
{
    const QString path = research_api::paperPath(slug);
    co_return json::dataRecord<ResearchDetail>(co_await m_api.get(path));
}

QCoro::Task<ResearchChapterContent> ResearchRepository::chapter(QString slug, qint64 chapterId)
{
    // The inner QString is a temporary that lives until paperPath returns, and paperPath copies
    // the view with toString(), so nothing dangles. Slug "abc" and chapter 12 give
    // "/research/abc/chapters/12".
    const QString path = research_api::paperPath(
        slug, QString(QStringLiteral("/chapters/") + QString::number(chapterId)));
    co_return ResearchChapterContent::fromJson(co_await m_api.get(path));
}

QCoro::Task<ResearchMarkResult> ResearchRepository::markSection(
    QString slug, qint64 sectionId, bool done)
{
    const QString path = research_api::paperPath(slug, u"/progress");
    // The wanted state is sent, not a toggle, so repeating the call with the same `done` asks for
    // the same result.
    const Json body = { { "section_id", sectionId }, { "done", done } };
    co_return ResearchMarkResult::fromJson(co_await m_api.post(path, body));
}

QCoro::Task<std::vector<MyResearchRow>> ResearchRepository::mine()
{
    co_return json::dataListOf<MyResearchRow>(co_await m_api.get(QStringLiteral("/research/mine")));
}
