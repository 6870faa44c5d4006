/*
 * Reads the tools, either as the whole list or one by its slug, and offers both reads as providers
 * that go through the one repository provider.
 */
#include "data/member/tools_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<ToolsRepository> toolsRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<ToolsRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Tool>> toolsProvider(
    [](Ref ref) { return ref.read(toolsRepositoryProvider).list(); });

const FutureFamily<Tool, QString> toolDetailProvider(
    [](Ref ref, QString slug) { return ref.read(toolsRepositoryProvider).detail(slug); });

QCoro::Task<std::vector<Tool>> ToolsRepository::list()
{
    co_return json::dataListOf<Tool>(co_await m_api.get(QStringLiteral("/tools")));
}

QCoro::Task<Tool> ToolsRepository::detail(QString slug)
{
    // The slug passes through pathSegment so that it stays one segment after "/tools/"; joined on
    // raw, a slash in it would address another path.
    const JsonDocument reply
        = co_await m_api.get(QStringLiteral("/tools/") + ApiClient::pathSegment(slug));
    co_return json::dataRecord<Tool>(reply);
}
