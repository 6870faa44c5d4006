#pragma once

#include <QString>
#include <QStringList>

namespace media_engine {

/// `text` (a line of the media library's log, or an error it reports) without what may be
/// secret: the query and fragment of every address, anything shaped like an access token, and
/// each of `secrets`.
[[nodiscard]] QString scrubMediaText(QString text, const QStringList &secrets);

} // namespace media_engine
