#pragma once

#include "features/learning/rooms/live_class_rules.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <map>

/// A round control of the live class: a white icon on a coloured disc, its label beneath.
class LiveRoundButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit LiveRoundButton(QWidget *parent = nullptr);

    void setControl(const LiveControl &control);
    [[nodiscard]] const LiveControl &control() const { return m_control; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LiveControl m_control { LiveControlKind::leave, {}, {} };
};

/// The live class's control bar on a dark strip, scrolled sideways when narrow. Its buttons
/// stay put; setControls() shows, hides and relabels them.
class LiveControlBar : public QScrollArea
{
    Q_OBJECT

public:
    explicit LiveControlBar(QWidget *parent = nullptr);

    void setControls(const QList<LiveControl> &controls);
    /// The button of `kind`, shown or not.
    [[nodiscard]] LiveRoundButton *button(LiveControlKind kind) const;

Q_SIGNALS:
    void triggered(LiveControlKind kind);

private:
    std::map<LiveControlKind, LiveRoundButton *> m_buttons;
};
