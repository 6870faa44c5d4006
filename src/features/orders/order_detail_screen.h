#pragma once

#include "models/member/order.h"
#include "widgets/pages/page_scaffold.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>

class AsyncValueViewBase;
class QuibButton;

/// One order: its status, amounts, payments and delivery, and what its state allows:
/// download the receipt, pay, cancel.
class OrderDetailScreen : public PageScaffold
{
    Q_OBJECT

public:
    /// `title` stays in the app bar whatever the loaded order is called.
    OrderDetailScreen(qint64 orderId, QString title, QWidget *parent = nullptr);
    ~OrderDetailScreen() override;

    [[nodiscard]] qint64 orderId() const { return m_orderId; }
    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }

    /// Asks "Cancel order?" and cancels only on yes (what "Cancel this order" does).
    void confirmCancel();
    /// Hands the receipt's address to the browser (what "Download receipt" does).
    void downloadReceipt();

    /// "Open until 3:45 PM. Download now.", with the date in front when the expiry is not
    /// `today`.
    [[nodiscard]] static QString openUntilText(const QDateTime &expiry, const QDate &today);
    /// Opens `url` in the browser when it is an http or https address; anything else is
    /// left alone. Returns whether it was handed over.
    static bool openInBrowser(const QString &url);

private:
    QWidget *buildBody(const Order &order);
    QWidget *makeDeliveryCard(const OrderDelivery &delivery, QWidget *parent);
    void cancelOrder();
    void setCancelBusy(bool busy);
    void copyKey(const QString &key);
    void openDownload(const QString &url);
    void pay(const Order &order);

    qint64 m_orderId = 0;
    AsyncValueViewBase *m_view = nullptr;
    bool m_cancelBusy = false;
    QPointer<QWidget> m_cancelButton;
    QPointer<QuibButton> m_receiptButton;
};
