#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringView>

/// Icons drawn from the Material Icons font by ligature name ("home", "receipt_long_outlined").
///
/// A style variant the font lacks (suffix _outlined, _outline, _rounded, _sharp or _two_tone)
/// falls back to the plain glyph; a name the font does not know gives a null icon and pixmap.
/// Icons are cached per name, colour and size, so list rows may ask for them freely. UI thread
/// only.
class Icons
{
public:
    /// The glyph in `color`, nominally `size` pixels square (it renders sharp at any size and
    /// pixel ratio a view asks for). The disabled mode draws it faded.
    [[nodiscard]] static QIcon icon(QStringView name, const QColor &color, int size = 24);

    /// A two-state icon for checkable buttons (navigation items): `off` when unchecked, `on`
    /// when checked.
    [[nodiscard]] static QIcon icon(
        QStringView name, const QColor &off, const QColor &on, int size = 24);

    /// The glyph rendered at `size` logical pixels for a device pixel ratio `dpr`.
    [[nodiscard]] static QPixmap pixmap(
        QStringView name, const QColor &color, int size = 24, qreal dpr = 1.0);

    /// The icon font at `pixelSize`, for a label whose text is a ligature name.
    [[nodiscard]] static QFont font(int pixelSize);

    /// The ligature actually drawn for `name` after the fallback; empty when the font has none.
    [[nodiscard]] static QString resolve(QStringView name);

    /// Loads the icon font once; false (logged once) when it is missing.
    static bool loadFont();
};
