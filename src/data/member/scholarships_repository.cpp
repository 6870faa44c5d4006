/*
 * Reads the scholarship offers, either all of them or one by slug. The two providers forward to
 * list() and detail(), which parse the "data" of the reply into Scholarship values.
 */
#include "data/member/scholarships_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<ScholarshipsRepository> scholarshipsRepositoryProvider(
    [](ProviderContainer &c) {
        return std::make_unique<ScholarshipsRepository>(c.read(apiClientProvider));
    });

const FutureProvider<std::vector<Scholarship>> scholarshipsProvider(
    [](Ref ref) { return ref.read(scholarshipsRepositoryProvider).list(); });

// Looked up by slug, not by a numeric id, so callers must keep the slug from the list to open an
// offer.
const FutureFamily<Scholarship, QString> scholarshipDetailProvider(
    [](Ref ref, QString slug) { return ref.read(scholarshipsRepositoryProvider).detail(slug); });

QCoro::Task<std::vector<Scholarship>> ScholarshipsRepository::list()
{
    co_return json::dataListOf<Scholarship>(co_await m_api.get(QStringLiteral("/scholarships")));
}

QCoro::Task<Scholarship> ScholarshipsRepository::detail(QString slug)
{
    // pathSegment keeps a slug with a slash in it from adding another level to the path.
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/scholarships/") + ApiClient::pathSegment(slug));
    co_return json::dataRecord<Scholarship>(reply);
}
