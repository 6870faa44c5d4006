// The repositories keep some readers beside their endpoints, so their files are compiled in;
// their requests are never made here. These stand in for the network client they call.

#include "core/api_client.h"
#include "core/providers/provider_container.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {
[[noreturn]] void unreachable()
{
    std::abort();
}
} // namespace

// The class's key function: its virtual table and type come with it.
ApiClient::~ApiClient() = default;

const ServiceProvider<ApiClient> apiClientProvider(
    [](ProviderContainer &) -> std::unique_ptr<ApiClient> { unreachable(); });

QCoro::Task<JsonDocument> ApiClient::get(QString)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::get(QString, Query)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::post(QString)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::post(QString, Json)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::post(QString, MultipartForm)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::put(QString, Json)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::del(QString)
{
    unreachable();
}

QCoro::Task<JsonDocument> ApiClient::del(QString, Json)
{
    unreachable();
}

QCoro::Task<QByteArray> ApiClient::getBytes(QString)
{
    unreachable();
}

QString ApiClient::pathSegment(const QString &)
{
    unreachable();
}

std::shared_ptr<void> ApiClient::hideInLogs(const QString &)
{
    unreachable();
}

MultipartForm &MultipartForm::addField(const QString &, const QString &)
{
    unreachable();
}

MultipartForm &MultipartForm::addFile(const QString &, const QString &, const QString &)
{
    unreachable();
}

MultipartForm &MultipartForm::addBytes(
    const QString &, const QByteArray &, const QString &, const QString &)
{
    unreachable();
}

MultipartForm &MultipartForm::onProgress(Progress)
{
    unreachable();
}
