#pragma once

#include "widgets/async_value_view.h"
#include "widgets/pages/page_scaffold.h"

#include <QPointer>

struct FinanceStatus;

/// The admin "Finance" section: the note that no PIN is set, the PIN gate, or the ten finance
/// tabs, as the server's status says. The status is read when the screen is first shown, after
/// an unlock and on refresh; the screen stays alive, so coming back to it reads nothing. While
/// the state stays the same the body shown stays, with its tab and its views. The tabs bring
/// their own title bar; whenever they are not shown (the gate, a spinner, a failed read) the
/// screen shows its own.
class AdminFinanceScreen : public PageScaffold
{
    Q_OBJECT

public:
    enum class State { none, noPin, locked, unlocked };

    explicit AdminFinanceScreen(QWidget *parent = nullptr);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] AsyncValueViewBase *statusView() const { return m_view; }

private:
    QWidget *bodyFor(const FinanceStatus &status);
    /// Keeps the title bar to what the view shows.
    void follow(AsyncValueViewBase::Shown shown);

    AsyncValueViewBase *m_view;
    QPointer<QWidget> m_shown;
    State m_state = State::none;
};
