/*
 * Shows what PayPal will charge and starts the payment through the repository. A press reaches
 * pay(), which gives the base class the request to run and wait for; the base reports its busy
 * state through onBusyChanged(), and that switches the button between text and spinner. New
 * options only rewrite the charge sentence.
 */
#include "features/payments/paypal_tab.h"

#include "data/member/payments_repository.h"
#include "theme/theme_colors.h"
#include "widgets/spinner.h"
#include "widgets/text/labels.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

/// PayPal's yellow button; while busy a spinner stands in for the text and it cannot be pressed.
class PayPalTab::PayPalButton : public QAbstractButton
{
public:
    static constexpr int kHeight = 48;
    static constexpr int kRadius = 8;
    static constexpr int kSpinnerSize = 20;

    explicit PayPalButton(QWidget *parent = nullptr)
        : QAbstractButton(parent)
        , m_spinner(new Spinner(kSpinnerSize, this))
    {
        setText(QStringLiteral("Pay with PayPal"));
        setFixedHeight(kHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        // Focus comes by keyboard and not by a click, so the focus ring does not appear after a
        // mouse press.
        setFocusPolicy(Qt::TabFocus);
        // Repaints on enter and leave, which the hover tint in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
        m_spinner->setColor(ThemeColors::paypalText);
        // A press on the spinner goes through to the button beneath it.
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->hide();
    }

    void setBusy(bool busy)
    {
        m_busy = busy;
        m_spinner->setVisible(busy);
        setEnabled(!busy);
        if (busy) {
            unsetCursor();
        } else {
            setCursor(Qt::PointingHandCursor);
        }
        // The text is painted by hand, so it goes or returns only with a repaint.
        update();
    }
    [[nodiscard]] bool isBusy() const { return m_busy; }

    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured in the font that paintEvent() draws with: a text 120 pixels wide asks for 168
        // by 48.
        return { QFontMetrics(labelFont()).horizontalAdvance(text()) + 48, kHeight };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
        painter.fillPath(shape, ThemeColors::paypalFill);
        // A disabled button gets no tint, and a press (0.12) wins over hovering (0.06).
        if (isEnabled() && (underMouse() || isDown())) {
            painter.fillPath(
                shape, ThemeColors::withOpacity(ThemeColors::paypalText, isDown() ? 0.12 : 0.06));
        }
        if (hasFocus()) {
            painter.setPen(QPen(ThemeColors::focus, 2));
            // The 2-pixel pen is centred on its path, so insetting by 1 keeps the whole ring
            // inside the button; the radius shrinks by the same 1 to stay parallel.
            painter.drawRoundedRect(
                QRectF(rect()).adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
        }
        if (m_busy) {
            return;
        }
        painter.setPen(ThemeColors::paypalText);
        painter.setFont(labelFont());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        // The spinner is in no layout and is centred here: in a button of 300 by 48 it sits at
        // 140, 14.
        m_spinner->move((width() - kSpinnerSize) / 2, (height() - kSpinnerSize) / 2);
    }

private:
    [[nodiscard]] QFont labelFont() const
    {
        QFont f = font();
        f.setPixelSize(15);
        f.setWeight(QFont::Bold);
        return f;
    }

    Spinner *m_spinner;
    // Kept apart from the enabled state, so a button disabled for another reason still shows its
    // text.
    bool m_busy = false;
};

PayPalTab::PayPalTab(const PaymentOptions &options, QWidget *parent)
    : GatewayTab(options.orderId, true, parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("payPalTab"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(labels::bold(
        QStringLiteral("Pay with PayPal or card"), AppTheme::TextRole::titleMedium, content));
    column->addSpacing(6);
    m_charge = labels::text({}, AppTheme::TextRole::bodyMedium, content);
    m_charge->setObjectName(QStringLiteral("charge"));
    column->addWidget(m_charge);

    m_pay = new PayPalButton;
    m_pay->setObjectName(QStringLiteral("pay"));
    connect(m_pay, &QAbstractButton::clicked, this, &PayPalTab::pay);
    setUp(content, m_pay);
    // Comes last because it writes into m_charge, which has to exist by then.
    setOptions(m_options);
}

PayPalTab::~PayPalTab() = default;

void PayPalTab::setOptions(const PaymentOptions &options)
{
    m_options = options;
    // Without an offer there is no price to show, so the old sentence stays.
    if (!m_options.paypal) {
        return; // the pay screen drops this tab
    }
    m_charge->setText(QStringLiteral("You will be charged ") + m_options.paypal->display()
        + QStringLiteral(" (") + m_options.amountLabel
        + QStringLiteral(" at today's rate) on PayPal's secure page. Pay with your "
                         "PayPal account or any card, then come back to the app."));
}

void PayPalTab::pay()
{
    // pay() is public, so a call that does not come from the disabled button is stopped here too.
    if (isBusy()) {
        return;
    }
    // The task captures the repository and the order id instead of the tab, so running it does not
    // touch this widget.
    PaymentsRepository *repository = &providers().read(paymentsRepositoryProvider);
    const qint64 order = orderId();
    startAndWait([repository, order] { return repository->startPayPal(order); });
}

void PayPalTab::onBusyChanged(bool busy)
{
    m_pay->setBusy(busy);
}

bool PayPalTab::showFieldErrors()
{
    return false; // no fields: every failure goes to the error box
}
