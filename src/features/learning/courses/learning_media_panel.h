#pragma once

#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

/// The dark stand-in for a video that is loading, failed or not there: a panel of a fixed
/// height (or any height, with 0) holding a centred column.
class LearningMediaPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LearningMediaPanel(const QColor &color, int height, QWidget *parent = nullptr);

    /// Adds centred white text.
    void addText(const QString &text, const QString &objectName);
    /// Adds a white spinner.
    void addSpinner();
    /// Adds an outlined white button; returns it so callers can connect it.
    QAbstractButton *addButton(
        const QString &label, const QString &icon, const QString &objectName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    QVBoxLayout *m_column;
};
