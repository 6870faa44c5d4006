/*
 * Reads the product catalogue: the list from "/products" and one product from "/products/" plus
 * its slug. Each provider forwards to the repository method of the same purpose, and that method
 * parses the reply into Product values.
 */
#include "data/member/products_repository.h"

#include "core/api_client.h"
#include "core/json.h"

#include <nlohmann/json.hpp>

const ServiceProvider<ProductsRepository> productsRepositoryProvider([](ProviderContainer &c) {
    return std::make_unique<ProductsRepository>(c.read(apiClientProvider));
});

const FutureProvider<std::vector<Product>> productsProvider(
    [](Ref ref) { return ref.read(productsRepositoryProvider).list(); });

// The slug is the family's key, so different slugs stand for separate results.
const FutureFamily<Product, QString> productDetailProvider(
    [](Ref ref, QString slug) { return ref.read(productsRepositoryProvider).detail(slug); });

QCoro::Task<std::vector<Product>> ProductsRepository::list()
{
    const JsonDocument reply = co_await m_api.get(QStringLiteral("/products"));
    co_return json::dataListOf<Product>(reply);
}

QCoro::Task<Product> ProductsRepository::detail(QString slug)
{
    // A slug from a reply stays one path segment whatever it holds.
    const QString path = QStringLiteral("/products/") + ApiClient::pathSegment(slug);
    // The path is finished before the request starts, so a slug that pathSegment refuses never
    // reaches the server.
    const JsonDocument reply = co_await m_api.get(path);
    co_return json::dataRecord<Product>(reply);
}
