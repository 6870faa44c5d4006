#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>

class QButtonGroup;
class QPushButton;

/// Two or more exclusive choices drawn as one control of joined segments; the chosen one is
/// filled. Each segment carries a value.
class SegmentedSwitch : public QWidget
{
    Q_OBJECT

public:
    /// Segments as (label, value), in order.
    using Segments = QList<std::pair<QString, QString>>;

    SegmentedSwitch(const Segments &segments, const QString &chosen, QWidget *parent = nullptr);

    [[nodiscard]] QString value() const;
    /// The segment of `value`; null when none carries it.
    [[nodiscard]] QPushButton *segment(const QString &value) const;
    /// Called with the value of each segment the user picks that was not picked already.
    void setOnChosen(std::function<void(const QString &value)> onChosen);

private:
    QButtonGroup *m_group;
    QList<std::pair<QPushButton *, QString>> m_segments;
    std::function<void(const QString &)> m_onChosen;
};
