#pragma once

#include "core/providers/provider_container.h"
#include "models/member/product.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

class ApiClient;

/// The product catalogue of the "AI Tools" area.
class ProductsRepository
{
public:
    explicit ProductsRepository(ApiClient &api)
        : m_api(api)
    { }

    /// The products with their summary keys, in the server's order.
    QCoro::Task<std::vector<Product>> list();
    /// One product with its description, features and plans.
    QCoro::Task<Product> detail(QString slug);

private:
    ApiClient &m_api;
};

extern const ServiceProvider<ProductsRepository> productsRepositoryProvider;
extern const FutureProvider<std::vector<Product>> productsProvider;
/// One product by its slug.
extern const FutureFamily<Product, QString> productDetailProvider;
