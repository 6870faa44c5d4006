/*
 * Shows the ways to pay one order and keeps them in step with the payment options its provider
 * delivers. The constructor builds a load view and a tabs page, then subscribes; each notification
 * runs sync(), which shows the load view until options first arrive and afterwards passes changed
 * ones to showOptions(). That either hands the new figures to the existing gateway pages or, when
 * the list of tabs differs, has buildTabs() replace them. The tab bar, m_pages and m_tabs share
 * one index order, so they must change together.
 */
#include "features/payments/pay_order_screen.h"

#include "data/member/payments_repository.h"
#include "features/payments/card_tab.h"
#include "features/payments/mobile_money_tab.h"
#include "features/payments/paypal_tab.h"
#include "features/payments/submit_payment_screen.h"
#include "theme/app_theme.h"
#include "theme/theme_colors.h"
#include "widgets/async_value_view.h"
#include "widgets/divider.h"
#include "widgets/pages/surface_page.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

/// One line of text, cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        // Ignored width lets the layout make the label narrower than its text; otherwise a long
        // title would set the minimum width and never be cut.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

} // namespace

PayOrderScreen::PayOrderScreen(qint64 orderId, QString title, QString amountLabel, QWidget *parent)
    : PageScaffold(QStringLiteral("Pay for order"), parent)
    , m_orderId(orderId)
    , m_title(std::move(title))
    , m_amountLabel(std::move(amountLabel))
    , m_container(&providers())
{
    setObjectName(QStringLiteral("payOrderScreen"));

    m_states = new QStackedWidget;

    m_loadView = new AsyncValueViewBase(refreshOf(paymentOptionsProvider(m_orderId)), m_states);
    m_states->addWidget(m_loadView);

    m_tabsPage = new QWidget(m_states);
    auto *tabsLayout = new QVBoxLayout(m_tabsPage);
    tabsLayout->setContentsMargins(0, 0, 0, 0);
    tabsLayout->setSpacing(0);

    auto *barRow = new QWidget(m_tabsPage);
    barRow->setObjectName(QStringLiteral("payTabBar"));
    barRow->setAttribute(Qt::WA_StyledBackground);
    barRow->setStyleSheet(
        QStringLiteral("#payTabBar { background-color: %1; }").arg(ThemeColors::background.name()));
    auto *barLayout = new QVBoxLayout(barRow);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    auto *barLine = new QHBoxLayout;
    barLine->setContentsMargins(8, 0, 8, 0);
    m_tabBar = new QTabBar(barRow);
    m_tabBar->setExpanding(false);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    barLine->addWidget(m_tabBar, 1, Qt::AlignLeft);
    barLayout->addLayout(barLine);
    barLayout->addWidget(makeDivider(barRow));
    tabsLayout->addWidget(barRow);

    // The order being paid: its title and the amount as the server states it now.
    auto *summary = new QWidget(m_tabsPage);
    summary->setObjectName(QStringLiteral("orderSummary"));
    summary->setAttribute(Qt::WA_StyledBackground);
    summary->setStyleSheet(QStringLiteral("#orderSummary { background-color: %1; }")
                               .arg(ThemeColors::background.name()));
    auto *summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(16, 12, 16, 12);
    summaryRow->setSpacing(12);
    auto *summaryTitle = new ElidedLabel(m_title, summary);
    summaryTitle->setObjectName(QStringLiteral("summaryTitle"));
    AppTheme::setTextRole(summaryTitle, AppTheme::TextRole::bodyMedium);
    summaryRow->addWidget(summaryTitle, 1);
    // Starts empty: showOptions() fills it from the server's options, not from the opener's
    // m_amountLabel.
    m_summaryAmount = labels::bold({}, AppTheme::TextRole::labelLarge, summary);
    m_summaryAmount->setObjectName(QStringLiteral("summaryAmount"));
    m_summaryAmount->setWordWrap(false);
    summaryRow->addWidget(m_summaryAmount);
    tabsLayout->addWidget(summary);
    tabsLayout->addWidget(makeDivider(m_tabsPage));

    m_pages = new QStackedWidget(m_tabsPage);
    tabsLayout->addWidget(m_pages, 1);
    // Works by position, so page i must belong to tab i; buildTabs() adds both in the same loop.
    connect(m_tabBar, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    m_states->addWidget(m_tabsPage);
    setBody(new SurfacePage(m_states));

    m_subscription = m_container->listen(paymentOptionsProvider(m_orderId), [this] { sync(); });
    // Sets the starting state, and takes options that are already loaded straight to the tabs. It
    // uses the widgets built above, so it must come after them.
    sync();
}

PayOrderScreen::~PayOrderScreen() = default;

QList<PayOrderScreen::Tab> PayOrderScreen::tabsFor(const PaymentOptions &options)
{
    // The fixed order matters because showOptions() compares whole lists. Mobile gateways plus
    // card give mobileMoney, card; nothing offered gives manual alone.
    QList<Tab> tabs;
    if (!options.mobile.empty()) {
        tabs << Tab::mobileMoney;
    }
    if (options.card) {
        tabs << Tab::card;
    }
    if (options.paypal) {
        tabs << Tab::payPal;
    }
    // With no gateway at all, paying manually is the only way left.
    if (options.manual || tabs.isEmpty()) {
        tabs << Tab::manual;
    }
    return tabs;
}

QString PayOrderScreen::labelOf(Tab tab)
{
    switch (tab) {
    case Tab::mobileMoney:
        return QStringLiteral("Mobile money");
    case Tab::card:
        return QStringLiteral("Card");
    case Tab::payPal:
        return QStringLiteral("PayPal");
    case Tab::manual:
        break;
    }
    return QStringLiteral("Pay manually");
}

QWidget *PayOrderScreen::tabContent(Tab tab) const
{
    const qsizetype index = m_tabs.indexOf(tab);
    return index < 0 ? nullptr : m_pages->widget(int(index));
}

void PayOrderScreen::sync()
{
    const AsyncValue<PaymentOptions> &value = m_container->read(paymentOptionsProvider(m_orderId));
    if (value.hasValue()) {
        // A reload that brings equal options leaves the pages untouched.
        if (m_shown.valueOrNull() != value.valueOrNull()) {
            m_shown = value;
            showOptions(value.value());
        }
        return;
    }
    if (m_shown.hasValue()) {
        return; // a reload, or a failed one: the last options stay on screen
    }
    if (value.hasError()) {
        m_loadView->showError(value.error());
    } else if (m_loadView->shown() != AsyncValueViewBase::Shown::loading) {
        m_loadView->showLoading();
    }
    m_states->setCurrentWidget(m_loadView);
}

void PayOrderScreen::showOptions(const PaymentOptions &options)
{
    m_summaryAmount->setText(options.amountLabel);
    const QList<Tab> wanted = tabsFor(options);
    if (wanted == m_tabs) {
        // Same ways to pay: the tabs keep what the member entered and take the new figures.
        for (int i = 0; i < m_pages->count(); ++i) {
            // Pages that are not a GatewayTab fail the cast and stay as they are.
            if (auto *gateway = qobject_cast<GatewayTab *>(m_pages->widget(i))) {
                gateway->setOptions(options);
            }
        }
    } else {
        buildTabs(options);
    }
    m_states->setCurrentWidget(m_tabsPage);
}

void PayOrderScreen::buildTabs(const PaymentOptions &options)
{
    // Read before anything is cleared, while m_tabs still describes the old bar. On the first
    // build m_tabs is empty, so hadTab is false and the manual in previous is only a filler.
    const int current = m_tabBar->currentIndex();
    const bool hadTab = current >= 0 && current < m_tabs.size();
    const Tab previous = hadTab ? m_tabs.at(current) : Tab::manual;
    // Removing and adding tabs moves the bar's current index, and each move would switch m_pages
    // while the two are out of step. The block lasts to the end of the method, which is why the
    // page index is set by hand below.
    const QSignalBlocker quiet(m_tabBar);
    while (m_tabBar->count() > 0) {
        m_tabBar->removeTab(0);
    }
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        // removeWidget() does not delete the page, so it is freed here, but only back in the event
        // loop, in case one of its own handlers is still running.
        m_pages->removeWidget(page);
        page->deleteLater();
    }

    m_tabs = tabsFor(options);
    for (Tab tab : std::as_const(m_tabs)) {
        m_tabBar->addTab(labelOf(tab));
        m_pages->addWidget(makeTab(tab, options));
    }
    // Keeps the member on the same way to pay when its position moves: going from mobileMoney,
    // card, manual with card open (1) to card, manual gives 0. Had card gone, keep would be -1 and
    // the first tab would open.
    const qsizetype keep = hadTab ? m_tabs.indexOf(previous) : -1;
    const int index = keep < 0 ? 0 : int(keep);
    m_tabBar->setCurrentIndex(index);
    m_pages->setCurrentIndex(index);
    // A tab bar filled while hidden never tells its layout it grew.
    m_tabBar->setMinimumHeight(m_tabBar->sizeHint().height());
    // One way to pay shows its content alone.
    m_tabBar->parentWidget()->setVisible(m_tabs.size() >= 2);
}

QWidget *PayOrderScreen::makeTab(Tab tab, const PaymentOptions &options)
{
    // Pages are made without a parent; addWidget() in buildTabs() hands them to m_pages.
    switch (tab) {
    case Tab::mobileMoney:
        return new MobileMoneyTab(options);
    case Tab::card:
        return new CardTab(options);
    case Tab::payPal:
        return new PayPalTab(options);
    case Tab::manual:
        break;
    }
    return new SubmitPaymentScreen(m_orderId, m_title, m_amountLabel);
}
