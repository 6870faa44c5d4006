#pragma once

#include <QFont>
#include <QLabel>

class QColor;

/// A line of text on one line, its font made smaller when the text is wider than the label.
class FittingLabel : public QLabel
{
    Q_OBJECT

public:
    FittingLabel(const QString &text, int pixelSize, QFont::Weight weight, const QColor &color,
        QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_pixelSize;
};
