#pragma once

#include <QList>
#include <QString>
#include <QWidget>

/// Horizontal bars, one row each: the label, the bar's share of the largest value (at least
/// 1, so all-zero charts divide by 1) and the value's own label at the end.
class BarChart : public QWidget
{
    Q_OBJECT

public:
    struct Bar
    {
        QString label;
        double value = 0;
        QString valueLabel;
    };

    static constexpr int kLabelWidth = 64;
    static constexpr int kBarHeight = 16;
    static constexpr int kGap = 8;
    static constexpr int kValueWidth = 96;
    static constexpr int kRowGap = 10;

    explicit BarChart(QList<Bar> bars, QWidget *parent = nullptr);

    [[nodiscard]] const QList<Bar> &bars() const { return m_bars; }
    /// The largest value, or 1 when every value is 1 or less.
    [[nodiscard]] static double scaleOf(const QList<Bar> &bars);
    /// The part of the bar's room filled: value ÷ scale held to 0..1.
    [[nodiscard]] static double shareOf(double value, double scale);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int rowHeight() const;

    QList<Bar> m_bars;
};
