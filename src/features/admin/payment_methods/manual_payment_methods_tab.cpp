/*
 * Lists the manual payment methods as cards and opens the form for one of them or for a new one.
 * The constructor ties the list to adminPaymentMethodsProvider, and both the cards and the "New"
 * button go through openForm(). statusOf() feeds the badge as well as the card's text, so the two
 * name the same state.
 */
#include "features/admin/payment_methods/manual_payment_methods_tab.h"

#include "data/admin/admin_system_repository.h"
#include "features/admin/admin_person_card.h"
#include "features/admin/open_then_refresh.h"
#include "features/admin/payment_methods/payment_method_form_screen.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"

namespace manual_payment_methods_tab {

using admin_person_card::Badge;
using admin_person_card::Line;

// Gives the status word that Badge::status() takes; the same word is also read as plain text.
QString statusOf(const AdminPaymentMethod &method)
{
    return method.enabled ? QStringLiteral("active") : QStringLiteral("inactive");
}

CardDelegate *methodCards()
{
    return new AdminCardDelegate<AdminPaymentMethod>(
        { .title = [](const AdminPaymentMethod &method) { return method.name; },
            .subtitle = [](const AdminPaymentMethod &method) -> QList<Line> {
                return { { method.code, ThemeColors::secondary } };
            },
            .endBadge = [](const AdminPaymentMethod &method) -> std::optional<Badge> {
                return Badge::status(statusOf(method));
            } });
}

/// The form reloads the list itself when it writes; closing it reloads nothing.
void openForm(std::optional<AdminPaymentMethod> method)
{
    openThenRefresh(new PaymentMethodFormScreen(std::move(method)), std::vector<Invalidation> {});
}

} // namespace manual_payment_methods_tab

ManualPaymentMethodsTab::ManualPaymentMethodsTab(QWidget *parent)
    : CardListPage(QString(), parent)
{
    using namespace manual_payment_methods_tab;
    watchList(adminPaymentMethodsProvider,
        Cards<AdminPaymentMethod> { .name = QStringLiteral("paymentMethodList"),
            .delegate = methodCards(),
            .text = [](const AdminPaymentMethod &method) -> QString {
                // For an enabled method named "Bank transfer" the text is "Bank transfer, active".
                return method.name + QStringLiteral(", ") + statusOf(method);
            },
            .open = [](const AdminPaymentMethod &method) { openForm(method); } });
    m_new = setPrimaryAction(
        QStringLiteral("New"), QStringLiteral("add"), [] { openForm(std::nullopt); });
    m_new->setObjectName(QStringLiteral("newPaymentMethod"));
}
