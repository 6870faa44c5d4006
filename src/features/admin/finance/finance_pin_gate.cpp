/*
 * Builds a centred card with a masked PIN field and an unlock button, and sends the PIN on Enter
 * or a click. Both routes end in submit(), which checks the length and then runs the unlock and a
 * fresh read of the finance status as one task. The task reports back through setBusy() and
 * setError(), which drive the button and the red line under the field. The gate doesn't open the
 * section itself: it refreshes the status provider and leaves the swap to whoever watches that.
 */
#include "features/admin/finance/finance_pin_gate.h"

#include "core/action_runner.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "theme/theme_colors.h"
#include "widgets/quib/quib_button.h"
#include "widgets/quib/quib_card.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace finance_pin_gate {

constexpr int kMaxWidth = 360;
constexpr int kPinLength = 6;

} // namespace finance_pin_gate

FinancePinGate::FinancePinGate(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("financePinGate"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(labels::icon(QStringLiteral("lock_outline"), ThemeColors::primary, 40), 0,
        Qt::AlignHCenter);
    QLabel *title = labels::styled(
        QStringLiteral("Finance is locked"), { 18, QFont::Bold, ThemeColors::onSurface });
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    QLabel *line = labels::styled(QStringLiteral("Enter the 6-digit PIN to unlock for 30 minutes."),
        { 13, QFont::Normal, ThemeColors::secondary });
    line->setAlignment(Qt::AlignHCenter);
    column->addWidget(line);

    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("financePin"));
    m_field->setAccessibleName(QStringLiteral("Finance PIN"));
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setMaxLength(finance_pin_gate::kPinLength);
    m_field->setAlignment(Qt::AlignHCenter);
    // Hints steer an on-screen keyboard and keep the PIN out of its predictions. They don't filter
    // keys: submit() checks the length, not that the characters are digits.
    m_field->setInputMethodHints(
        Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_field->setMinimumHeight(52);
    QFont big = m_field->font();
    big.setPixelSize(24);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    m_field->setFont(big);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    connect(m_field, &QLineEdit::returnPressed, this, &FinancePinGate::submit);
    column->addWidget(m_field);

    m_error = labels::styled(QString(), { 12, QFont::Normal, ThemeColors::error });
    m_error->setObjectName(QStringLiteral("financePinError"));
    m_error->setAlignment(Qt::AlignHCenter);
    // Hidden, not just empty: error() goes by the hidden flag to tell whether a message shows.
    m_error->hide();
    column->addWidget(m_error);

    m_unlock = new QuibButton(
        QStringLiteral("Unlock"), [this] { submit(); }, QuibVariant::primary, {}, false, true);
    m_unlock->setObjectName(QStringLiteral("financeUnlock"));
    column->addWidget(m_unlock);

    auto *card = new QuibCard(inner, 24);
    card->setMaximumWidth(finance_pin_gate::kMaxWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card, 1);
    row->addStretch(1);
    outer->addLayout(row);
    // Stretch 1 above and 2 below set the card a third of the way down the spare height: of 300
    // spare pixels, 100 lie above and 200 below.
    outer->addStretch(2);
    // Focus given to the gate lands in the PIN field, so an owner needn't know the field.
    setFocusProxy(m_field);
}

QString FinancePinGate::error() const
{
    // isHidden() is the label's own flag; isVisible() would also be false while the gate itself
    // isn't on screen.
    return m_error->isHidden() ? QString() : m_error->text();
}

void FinancePinGate::submit()
{
    // Enter in the field comes here without passing the button, so this flag is what stops a
    // second send.
    if (m_busy) {
        return;
    }
    const QString pin = m_field->text().trimmed();
    if (pin.size() != finance_pin_gate::kPinLength) {
        setError(QStringLiteral("Enter the 6-digit PIN."));
        return;
    }
    setError({});
    // The gate can be replaced while the task still runs, so the callbacks check a guarded
    // pointer. The task itself holds the container and a copy of the PIN, nothing of the gate.
    QPointer<FinancePinGate> self(this);
    ProviderContainer *container = &providers();
    actions::run(this,
        [container, pin]() -> QCoro::Task<> {
            // A refused unlock throws here, which skips the status refresh.
            co_await container->read(adminFinanceRepositoryProvider).unlock(pin);
            // An unlocked status replaces the gate; a locked one leaves it, no longer busy.
            co_await container->refresh(financeStatusProvider);
        },
        { .setBusy =
                [self](bool busy) {
                    if (self) {
                        self->setBusy(busy);
                    }
                },
            .onError =
                [self](const QString &message, const ApiException *) {
                    if (self) {
                        self->setError(message);
                    }
                } });
}

void FinancePinGate::setBusy(bool busy)
{
    m_busy = busy;
    m_unlock->setBusy(busy);
}

void FinancePinGate::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}
