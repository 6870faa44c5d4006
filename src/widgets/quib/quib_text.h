#pragma once

#include <QLabel>

/// A page title: 24 px, bold, main text colour.
class QuibTitle : public QLabel
{
    Q_OBJECT

public:
    explicit QuibTitle(const QString &text, QWidget *parent = nullptr);
};

/// A section caption: the text in capitals, 12 px semi-bold grey, spaced out.
class QuibSectionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit QuibSectionLabel(const QString &text, QWidget *parent = nullptr);

    /// Shows `text` in capitals.
    void setCaption(const QString &text);
};

namespace quib {
/// Gives `label` a pixel size, weight, letter spacing and colour of its own (the kit's text
/// looks that the theme's text roles do not cover).
void styleText(QLabel *label, int pixelSize, QFont::Weight weight, const QColor &color,
    qreal letterSpacing = 0);
} // namespace quib
