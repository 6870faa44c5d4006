#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

/// Plain text wrapped to its width on at most a given number of lines, the last cut with an
/// ellipsis; its height follows its width.
class ClampedLabel : public QWidget
{
    Q_OBJECT

public:
    ClampedLabel(const QString &text, int maxLines, const QFont &font, const QColor &color,
        QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] int maxLines() const { return m_maxLines; }
    /// The lines shown at `width`.
    [[nodiscard]] QStringList linesAt(int width) const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    int m_maxLines;
    QColor m_color;
};
