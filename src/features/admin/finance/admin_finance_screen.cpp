#include "features/admin/finance/admin_finance_screen.h"

#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/finance_pin_gate.h"
#include "features/admin/finance/finance_tabs.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/text/labels.h"

#include <QLabel>

namespace admin_finance_screen {

QWidget *noPinNote()
{
    QLabel *note
        = labels::styled(QStringLiteral("No Finance PIN is set yet. Set one on the website first."),
            { 14, QFont::Normal, ThemeColors::secondary });
    note->setObjectName(QStringLiteral("financeNoPin"));
    note->setAlignment(Qt::AlignCenter);
    note->setContentsMargins(24, 24, 24, 24);
    return note;
}

} // namespace admin_finance_screen

AdminFinanceScreen::AdminFinanceScreen(QWidget *parent)
    : PageScaffold(QStringLiteral("Finance"), parent)
{
    setObjectName(QStringLiteral("adminFinance"));
    m_view = watchAsync(
        nullptr, financeStatusProvider,
        [this](const FinanceStatus &status) { return bodyFor(status); },
        refreshOf(financeStatusProvider));
    setBody(m_view);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
    connect(m_view, &AsyncValueViewBase::shownChanged, this, &AdminFinanceScreen::follow);
    follow(m_view->shown()); // a status at hand already showed
}

QWidget *AdminFinanceScreen::bodyFor(const FinanceStatus &status)
{
    const State next = !status.pinSet ? State::noPin
        : status.unlocked             ? State::unlocked
                                      : State::locked;
    if (next == m_state && m_shown) {
        return m_shown; // a re-read keeps the tab host, its tab and its kept views
    }
    m_state = next;
    QWidget *body = nullptr;
    switch (next) {
    case State::noPin:
        body = admin_finance_screen::noPinNote();
        break;
    case State::locked:
        body = new FinancePinGate;
        break;
    case State::unlocked:
    case State::none:
        body = new FinanceTabs;
        break;
    }
    m_shown = body;
    return body;
}

void AdminFinanceScreen::follow(AsyncValueViewBase::Shown shown)
{
    const bool data = shown == AsyncValueViewBase::Shown::data;
    if (!data) {
        // The body shown went (deleted by the view): the next status builds one anew.
        m_state = State::none;
        m_shown = nullptr;
    }
    // The tabs bring their own app bar, titled "Finance" too, with each tab's refresh.
    setAppBarVisible(!data || m_state != State::unlocked);
}
