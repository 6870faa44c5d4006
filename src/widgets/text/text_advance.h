#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <cmath>

/// The whole pixels `text` needs in `font`. QFontMetrics::horizontalAdvance rounds to the
/// nearest pixel, so a box of that width can be a fraction too narrow and elide its own text.
inline int textAdvance(const QFont &font, const QString &text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}
