#pragma once

#include "core/providers/provider_container.h"
#include "models/member/tool.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

class ApiClient;

/// The research tools on sale.
class ToolsRepository
{
public:
    explicit ToolsRepository(ApiClient &api)
        : m_api(api)
    { }

    /// Every tool, in the server's order.
    QCoro::Task<std::vector<Tool>> list();
    QCoro::Task<Tool> detail(QString slug);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ToolsRepository> toolsRepositoryProvider;
extern const FutureProvider<std::vector<Tool>> toolsProvider;
/// One tool by its slug.
extern const FutureFamily<Tool, QString> toolDetailProvider;
