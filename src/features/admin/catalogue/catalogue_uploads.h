#pragma once

#include "data/admin/admin_catalogue_repository.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace catalogue {

/// The catalogue repository of the running application, read when a form sends.
[[nodiscard]] AdminCatalogueRepository &repository();

} // namespace catalogue

namespace catalogue_uploads {

/// Uploads the picture at `path` as the item's image, then reloads the item and its kind's
/// list (also when the form that asked has closed meanwhile). A refusal reaches the caller
/// (the picture field shows it) and reloads nothing.
QCoro::Task<> image(CatalogueKind kind, qint64 id, QString path);

} // namespace catalogue_uploads
