/*
 * Gives labels a look of their own by changing copies of their font and palette and setting them
 * back. Both label classes fix their look through styleText() in the constructor and show their
 * text as plain text.
 */
#include "widgets/quib/quib_text.h"

#include "theme/theme_colors.h"

namespace quib {

void styleText(
    QLabel *label, int pixelSize, QFont::Weight weight, const QColor &color, qreal letterSpacing)
{
    // Starting from the label's own font keeps what is not set here, such as the family.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
}

} // namespace quib

QuibTitle::QuibTitle(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    quib::styleText(this, 24, QFont::Bold, ThemeColors::onSurface, -0.4);
    setText(text);
}

QuibSectionLabel::QuibSectionLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    quib::styleText(this, 12, QFont::DemiBold, ThemeColors::secondary, 0.6);
    setCaption(text);
}

void QuibSectionLabel::setCaption(const QString &text)
{
    // The capitals are stored, so text() returns them and not the caption as passed.
    setText(text.toUpper());
}
