#include "features/payments/payments_screen.h"

#include "data/member_api.h"
#include "features/payments/payment_card_delegate.h"
#include "features/payments/payment_list_model.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

PaymentsScreen::PaymentsScreen(QWidget *parent) : PageScaffold(QStringLiteral("Payments"), parent)
{
    setObjectName(QStringLiteral("paymentsScreen"));
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("paymentsPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#paymentsPage { background-color: %1; }")
                                .arg(ThemeColors::surface.name()));
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    m_view = watchAsync(
            page, paymentsProvider,
            [this](const std::vector<Payment> &payments) { return buildBody(payments); },
            refreshOf(paymentsProvider));
    pageLayout->addWidget(m_view);
    setBody(page);
    if (QWidget *refresh = m_view->makeRefreshButton(this)) {
        addAction(refresh);
    }
}

PaymentsScreen::~PaymentsScreen() = default;

QListView *PaymentsScreen::list() const
{
    return qobject_cast<QListView *>(m_view->body());
}

QWidget *PaymentsScreen::buildBody(const std::vector<Payment> &payments)
{
    if (payments.empty()) {
        auto *empty = new QLabel(QStringLiteral("No payments yet."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        AppTheme::setTextRole(empty, AppTheme::TextRole::bodyMedium);
        return empty;
    }

    auto *view = new QListView;
    view->setObjectName(QStringLiteral("paymentList"));
    view->setFrameShape(QFrame::NoFrame);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setResizeMode(QListView::Adjust);
    view->setModel(new PaymentListModel(payments, view));
    view->setItemDelegate(new PaymentCardDelegate(view));
    return view;
}
