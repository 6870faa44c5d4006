/*
 * Declares the read-only access to scholarship offers and the providers through which it is
 * reached.
 */
#pragma once

#include "core/providers/provider_container.h"
#include "models/member/scholarship.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

// A forward declaration is enough here because the class holds just a reference.
class ApiClient;

/// The scholarship offers published on the platform.
class ScholarshipsRepository
{
public:
    explicit ScholarshipsRepository(ApiClient &api)
        : m_api(api)
    { }

    QCoro::Task<std::vector<Scholarship>> list();
    QCoro::Task<Scholarship> detail(QString slug);

private:
    // Not owned: the client must outlive this repository.
    ApiClient &m_api;
};

extern const ServiceProvider<ScholarshipsRepository> scholarshipsRepositoryProvider;
extern const FutureProvider<std::vector<Scholarship>> scholarshipsProvider;
/// One scholarship by its slug.
extern const FutureFamily<Scholarship, QString> scholarshipDetailProvider;
