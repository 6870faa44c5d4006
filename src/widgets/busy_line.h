#pragma once

#include <QWidget>
#include <optional>

class QVariantAnimation;

/// A thin bar along an edge that says work is under way: a segment running along it while
/// the amount done is unknown, else filled to the part done. Hidden widgets do not animate.
class BusyLine : public QWidget
{
    Q_OBJECT

public:
    explicit BusyLine(QWidget *parent = nullptr);

    /// The part done, 0 to 1; nothing for a running segment.
    void setFraction(std::optional<double> fraction);
    [[nodiscard]] std::optional<double> fraction() const { return m_fraction; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateAnimation();

    QVariantAnimation *m_animation;
    std::optional<double> m_fraction;
};
