#pragma once

#include "theme/app_theme.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

/// Labels for text that comes from replies or members: always plain text, never rich text.
namespace labels {

/// A size, weight and colour of text that the theme's text roles do not cover.
struct Look
{
    int pixelSize = 14;
    QFont::Weight weight = QFont::Normal;
    QColor color;
};

/// Plain, wrapping text without a look of its own.
[[nodiscard]] QLabel *plain(const QString &text, QWidget *parent = nullptr);
/// Plain, wrapping text in a text role.
[[nodiscard]] QLabel *text(const QString &text, AppTheme::TextRole role, QWidget *parent = nullptr);
/// The same in bold.
[[nodiscard]] QLabel *bold(const QString &text, AppTheme::TextRole role, QWidget *parent = nullptr);
/// Plain, wrapping text in `look`.
[[nodiscard]] QLabel *styled(const QString &text, const Look &look, QWidget *parent = nullptr);
/// A small note line (12 px) in `color`, the secondary text colour unless given.
[[nodiscard]] QLabel *note(const QString &text, QWidget *parent = nullptr);
[[nodiscard]] QLabel *note(const QString &text, const QColor &color, QWidget *parent = nullptr);
/// Wrapping fixed-width text the member can select and copy (product keys, logins).
[[nodiscard]] QLabel *code(const QString &text, QWidget *parent = nullptr);
/// An icon glyph of `size` pixels in `color`.
[[nodiscard]] QLabel *icon(
    const QString &name, const QColor &color, int size, QWidget *parent = nullptr);

} // namespace labels
