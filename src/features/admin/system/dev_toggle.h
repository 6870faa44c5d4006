#pragma once

#include <QWidget>

class FeaturedSwitch;

/// The switch that decides whether signed-in admins see full error details. It moves at once
/// and stays still while the change is sent; a refusal puts it back, so it never shows a state
/// the server does not have.
class DevToggle : public QWidget
{
    Q_OBJECT

public:
    explicit DevToggle(bool on, QWidget *parent = nullptr);

    [[nodiscard]] bool isOn() const { return m_on; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] FeaturedSwitch *row() const { return m_switch; }

    /// Asks the server for `on`.
    void set(bool on);

private:
    void display(bool on, bool busy);

    FeaturedSwitch *m_switch;
    bool m_on;
    bool m_busy = false;
};
