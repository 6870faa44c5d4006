/*
 * Gives the forms their repository and runs an image upload followed by the invalidation of
 * whatever showed the old image.
 */
#include "features/admin/catalogue/catalogue_uploads.h"

namespace catalogue {

AdminCatalogueRepository &repository()
{
    return providers().read(adminCatalogueRepositoryProvider);
}

} // namespace catalogue

namespace catalogue_uploads {

// The parameters are taken by value so that they live in the coroutine's frame across the
// co_await, even when the caller's own copies are gone.
QCoro::Task<> image(CatalogueKind kind, qint64 id, QString path)
{
    ProviderContainer *container = &providers();
    co_await container->read(adminCatalogueRepositoryProvider).uploadImage(kind, id, path);
    switch (kind) {
    case CatalogueKind::Products:
        // The item and the list are separate providers, so both have to be invalidated or one
        // would keep its old data.
        container->invalidate(adminCatProductProvider(id));
        container->invalidate(adminCatProductsProvider);
        break;
    case CatalogueKind::Tools:
        container->invalidate(adminCatToolProvider(id));
        container->invalidate(adminCatToolsProvider);
        break;
    case CatalogueKind::Scholarships:
        container->invalidate(adminCatScholarshipProvider(id));
        container->invalidate(adminCatScholarshipsProvider);
        break;
    }
}

} // namespace catalogue_uploads
