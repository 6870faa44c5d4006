#pragma once

#include "core/providers/provider_container.h"
#include "models/member/gateway_payment.h"
#include "widgets/pages/page_scaffold.h"

#include <QList>
#include <QStringList>

class AsyncValueViewBase;
class QLabel;
class QStackedWidget;
class QTabBar;

/// Pays one order in the ways the server offers for it: one tab per way (mobile money, card,
/// PayPal, manual with proof), the bar only when there are two or more. Pops with true once a
/// gateway payment succeeded and the member chose "View my order"; otherwise with nothing.
class PayOrderScreen : public PageScaffold
{
    Q_OBJECT

public:
    enum class Tab { mobileMoney, card, payPal, manual };

    /// `title` and `amountLabel` are the order's (or the tool's) as the opener knows them.
    PayOrderScreen(qint64 orderId, QString title, QString amountLabel, QWidget *parent = nullptr);
    ~PayOrderScreen() override;

    [[nodiscard]] qint64 orderId() const { return m_orderId; }
    [[nodiscard]] const QString &orderTitle() const { return m_title; }
    [[nodiscard]] const QString &amountLabel() const { return m_amountLabel; }

    /// The tabs shown, in order; empty until options arrived.
    [[nodiscard]] const QList<Tab> &tabs() const { return m_tabs; }
    [[nodiscard]] QTabBar *tabBar() const { return m_tabBar; }
    /// The content of `tab`, or null when it is not shown.
    [[nodiscard]] QWidget *tabContent(Tab tab) const;
    /// Spinner or error with "Retry" until the first options arrive.
    [[nodiscard]] AsyncValueViewBase &loadView() const { return *m_loadView; }

    /// The tabs `options` offer, in order.
    [[nodiscard]] static QList<Tab> tabsFor(const PaymentOptions &options);
    [[nodiscard]] static QString labelOf(Tab tab);

private:
    void sync();
    void showOptions(const PaymentOptions &options);
    void buildTabs(const PaymentOptions &options);
    [[nodiscard]] QWidget *makeTab(Tab tab, const PaymentOptions &options);

    qint64 m_orderId;
    QString m_title;
    QString m_amountLabel;
    ProviderContainer *m_container;

    QStackedWidget *m_states;
    AsyncValueViewBase *m_loadView;
    QWidget *m_tabsPage;
    QTabBar *m_tabBar;
    QLabel *m_summaryAmount;
    QStackedWidget *m_pages;
    QList<Tab> m_tabs;

    /// The options on screen; kept when a reload fails.
    AsyncValue<PaymentOptions> m_shown;
    ProviderSubscription m_subscription;
};
