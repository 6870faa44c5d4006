/*
 * Makes labels in a few standard looks. The text makers all go through plain(), directly or by way
 * of styled(), which is what keeps markup in their text from being interpreted; a new one should
 * do the same. icon() stands apart, as it shows a pixmap and no text.
 */
#include "widgets/text/labels.h"

#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_text.h"

#include <QFontDatabase>
#include <QLabel>

namespace labels {

QLabel *plain(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel *text(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    QLabel *label = plain(text, parent);
    AppTheme::setTextRole(label, role);
    return label;
}

QLabel *bold(const QString &text, AppTheme::TextRole role, QWidget *parent)
{
    // No text role: the style sheet's rule for it would set the weight back.
    QLabel *label = plain(text, parent);
    // Only the size and colour are taken from the role.
    quib::styleText(
        label, AppTheme::textFont(role).pixelSize(), QFont::Bold, AppTheme::textColor(role));
    return label;
}

QLabel *styled(const QString &text, const Look &look, QWidget *parent)
{
    QLabel *label = plain(text, parent);
    quib::styleText(label, look.pixelSize, look.weight, look.color);
    return label;
}

QLabel *note(const QString &text, QWidget *parent)
{
    return note(text, ThemeColors::secondary, parent);
}

QLabel *note(const QString &text, const QColor &color, QWidget *parent)
{
    return styled(text, { 12, QFont::Normal, color }, parent);
}

QLabel *code(const QString &text, QWidget *parent)
{
    QLabel *label = plain(text, parent);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(14);
    label->setFont(mono);
    // Selection is allowed by mouse and keyboard, but not editing.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setCursor(Qt::IBeamCursor);
    return label;
}

QLabel *icon(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    // The label's device pixel ratio goes along with the size, so that the glyph can be made for
    // the density of its screen.
    label->setPixmap(Icons::pixmap(name, color, size, label->devicePixelRatioF()));
    return label;
}

} // namespace labels
