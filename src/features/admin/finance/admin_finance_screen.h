#pragma once

#include "widgets/page_scaffold.h"

#include <QPointer>

struct FinanceStatus;
class AsyncValueViewBase;

/// The admin "Finance" section: the note that no PIN is set, the PIN gate, or the ten finance
/// tabs, as the server's status says. The status is read again each time the screen is shown
/// again, so a lapsed unlock brings the gate back in place of the tabs and every kept view.
/// While the state stays the same the body shown stays, with its tab and its views.
class AdminFinanceScreen : public PageScaffold
{
    Q_OBJECT

public:
    enum class State { none, noPin, locked, unlocked };

    explicit AdminFinanceScreen(QWidget *parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] AsyncValueViewBase *statusView() const { return m_view; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *bodyFor(const FinanceStatus &status);

    AsyncValueViewBase *m_view;
    QPointer<QWidget> m_shown;
    State m_state = State::none;
    bool m_seen = false;
};
