#pragma once

// The reader's side of the research library under "/research": the home, an area's papers, a
// paper's detail, one chapter with the member's reading marks, marking a section, and the
// author's own list, with the providers the screens watch.

#include "core/providers/provider_container.h"
#include "models/member/research.h"

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <vector>

class ApiClient;

/// One endpoint per method; keeps no state between calls. Slugs travel as one path segment
/// each: "", "." and ".." fail with ApiException before anything is sent.
class ResearchRepository
{
public:
    explicit ResearchRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<ResearchHome> home();
    QCoro::Task<ResearchCategoryPage> category(QString slug);
    QCoro::Task<ResearchDetail> detail(QString slug);
    QCoro::Task<ResearchChapterContent> chapter(QString slug, qint64 chapterId);
    /// Marks one section read (`done`) or unread; a reply without "percent" or
    /// "done_section_ids" fails, even though the server may have stored the mark.
    QCoro::Task<ResearchMarkResult> markSection(QString slug, qint64 sectionId, bool done);
    QCoro::Task<std::vector<MyResearchRow>> mine();

private:
    ApiClient &m_api;
};

/// Which chapter of which paper.
struct ResearchChapterKey
{
    qint64 chapterId = 0;
    QString slug;

    friend bool operator==(const ResearchChapterKey &, const ResearchChapterKey &) = default;
    friend size_t qHash(const ResearchChapterKey &key, size_t seed = 0)
    {
        return qHashMulti(seed, key.chapterId, key.slug);
    }
};

extern const ServiceProvider<ResearchRepository> researchRepositoryProvider;

extern const FutureProvider<ResearchHome> researchHomeProvider;
/// Keyed by the area's slug.
extern const FutureFamily<ResearchCategoryPage, QString> researchCategoryProvider;
/// Keyed by the paper's slug.
extern const FutureFamily<ResearchDetail, QString> researchDetailProvider;
extern const FutureFamily<ResearchChapterContent, ResearchChapterKey> researchChapterProvider;
extern const FutureProvider<std::vector<MyResearchRow>> myResearchProvider;
