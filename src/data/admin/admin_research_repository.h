#pragma once

// The research review on the server, under "/admin/research" and "/admin/research-categories",
// with the filter and search cells of its queue (kept while the session lasts) and the
// providers its screens watch.

#include "core/providers/provider_container.h"
#include "core/providers/session_state.h"
#include "models/admin/admin_research.h"

#include <QCoro/QCoroTask>
#include <QHashFunctions>
#include <QString>
#include <optional>
#include <vector>

class ApiClient;

/// A decision on a research; each is a fixed word of the request path.
enum class ReviewDecision { approve, reject, requestChanges, unpublish };

/// The path word of `decision`: "approve", "reject", "request-changes" or "unpublish".
[[nodiscard]] QString reviewDecisionWord(ReviewDecision decision);

/// One endpoint per method; keeps nothing between calls. Failures reach the caller unchanged:
/// an ApiException, or a JsonParseError for a reply of the wrong shape.
class AdminResearchRepository
{
public:
    explicit AdminResearchRepository(ApiClient &api)
        : m_api(api)
    { }

    /// `status` is a filter key ("review", "published", "drafts", "archived", "all"), always
    /// sent; "q" only when `search` is not empty.
    QCoro::Task<ReviewQueue> queue(QString status, QString search);
    QCoro::Task<ReviewResearchDetail> detail(qint64 id);
    /// Sends {"comment": …} only for a comment that is not empty, else {}. The reply's
    /// "message", or "Saved.".
    QCoro::Task<QString> decide(qint64 id, ReviewDecision decision, std::optional<QString> comment);
    /// The reply's "message", or "Done.", as for every write below.
    QCoro::Task<QString> remove(qint64 id, QString reason);
    QCoro::Task<std::vector<admin_research::ResearchCategoryRow>> categories();
    /// POST without an id, PUT with one; "description" is null when none is given, and
    /// "position" is sent only when given.
    QCoro::Task<QString> saveCategory(std::optional<qint64> id, QString name,
        std::optional<QString> description, std::optional<qint64> position);
    QCoro::Task<QString> deleteCategory(qint64 id);

private:
    ApiClient &m_api;
};

/// What the queue is filtered by: the trimmed search and the filter key.
struct ResearchQueueKey
{
    QString search;
    QString status = QStringLiteral("review");

    friend bool operator==(const ResearchQueueKey &, const ResearchQueueKey &) = default;
};

extern const ServiceProvider<AdminResearchRepository> adminResearchRepositoryProvider;

/// The queue's search and filter key, "review" at first.
extern const SessionStateProvider<ResearchQueueKey> adminResearchQueryProvider;
/// The queue of the stored search and filter key; loads again when they change.
extern const FutureProvider<ReviewQueue> adminResearchQueueProvider;
/// Keyed by the research's id.
extern const FutureFamily<ReviewResearchDetail, qint64> adminResearchDetailProvider;
extern const FutureProvider<std::vector<admin_research::ResearchCategoryRow>>
    adminResearchCategoriesProvider;
