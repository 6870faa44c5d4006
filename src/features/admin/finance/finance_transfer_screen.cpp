/*
 * Records a new transfer between two accounts or edits a stored one, depending on whether an id is
 * given. A new one starts from the accounts passed in and today's date; a stored one waits for its
 * record, from which fill() sets the accounts and fields. The chosen ids live in m_from and m_to,
 * not in the boxes: a pick writes them and showAccounts() draws them back. save() checks the form
 * and sends a draft, as an update or as a new transfer, while remove() works only when its button
 * is on offer.
 */
#include "features/admin/finance/finance_transfer_screen.h"

#include "core/date_time.h"
#include "data/admin/finance/finance_extras_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/finance/finance_refusal.h"
#include "features/admin/finance/finance_texts.h"
#include "theme/icons.h"
#include "theme/theme_colors.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/notice.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <cmath>

namespace finance_transfer_screen {

AdminDateBounds days()
{
    return { QDate(2020, 1, 1), QDate::currentDate() };
}

QComboBox *accountBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    return box;
}

FinanceExtrasRepository &transferRepository()
{
    return providers().read(financeExtrasRepositoryProvider);
}

/// The typed amount: a plain number, blanks around it allowed; "1,500" is no number.
std::optional<double> typedAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace finance_transfer_screen

using namespace finance_transfer_screen;

FinanceTransferScreen::FinanceTransferScreen(
    std::optional<qint64> id, std::vector<MoneyAccount> accounts, QWidget *parent)
    : AdminFormScaffold(id ? QStringLiteral("Transfer") : QStringLiteral("New transfer"),
        id ? QStringLiteral("Save transfer") : QStringLiteral("Record transfer"),
        { .where = FormFrame::Failures::Where::fieldNotice }, parent)
    , m_id(id)
    , m_accounts(std::move(accounts))
{
    setObjectName(QStringLiteral("financeTransfer"));
    m_readOnlyNote = labels::styled(
        QStringLiteral("This transfer is from before the Finance start date. It stays read-only."),
        { 12, QFont::Normal, ThemeColors::warningText });
    m_readOnlyNote->setObjectName(QStringLiteral("transferReadOnly"));
    m_readOnlyNote->hide();
    addWidget(m_readOnlyNote);
    m_fromBox = accountBox(QStringLiteral("fromAccount"));
    m_toBox = accountBox(QStringLiteral("toAccount"));
    // activated fires when the user picks an entry, not when code sets the index, so redrawing the
    // boxes can't overwrite the stored ids.
    connect(m_fromBox, &QComboBox::activated, this,
        [this](int index) { m_from = m_fromBox->itemData(index).toLongLong(); });
    connect(m_toBox, &QComboBox::activated, this,
        [this](int index) { m_to = m_toBox->itemData(index).toLongLong(); });
    addInput(QStringLiteral("From account"), m_fromBox);
    addInput(QStringLiteral("To account"), m_toBox);
    m_amount = addField(QStringLiteral("amount"), QStringLiteral("Amount (TZS)"));
    m_amount->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_day = addDateButton(QString(), days(), {},
        { .none = QStringLiteral("—"),
            .prefix = QStringLiteral("Date: "),
            .pattern = QStringLiteral("d MMM y") });
    m_day->setObjectName(QStringLiteral("transferDay"));
    m_day->setDay(QDate::currentDate());
    m_reference = addField(QStringLiteral("reference"), QStringLiteral("Reference (optional)"));
    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes (optional)"), 3, 3);
    setOnSave([this] { return save(); });
    showAccounts();
    // A new transfer has no record to wait for and gets no remove button; the rest is for stored
    // ones.
    if (!id) {
        return;
    }
    const qint64 transfer = *id;
    // Not the form's own delete: a removal shows no busy state.
    m_remove = addIconAction(QStringLiteral("delete_outline"), QStringLiteral("Remove transfer"));
    m_remove->setObjectName(QStringLiteral("removeTransfer"));
    m_remove->setIcon(Icons::icon(u"delete_outline", ThemeColors::danger));
    connect(m_remove, &QToolButton::clicked, this, &FinanceTransferScreen::remove);
    // A transfer that failed to load can only be left: its text, no retry.
    waitForRecord<TransferDetail>(
        financeTransferProvider(transfer),
        [this](const TransferDetail &detail, bool first) {
            // Later deliveries of the record are passed over, lest a refresh overwrite what the
            // user has typed.
            if (first) {
                fill(detail);
            }
        },
        false);
    recordView()->setErrorLook(finance_texts::errorLook());
    connect(recordView(), &AsyncValueViewBase::shownChanged, this,
        &FinanceTransferScreen::followRecord);
    // The signal reports changes only, so the state the view is already in has to be applied once
    // by hand.
    followRecord(recordView()->shown());
}

void FinanceTransferScreen::followRecord(AsyncValueViewBase::Shown shown)
{
    // Both tests are needed: a read-only transfer does show data, and an editable one has nothing
    // to remove while it loads or after it fails.
    m_remove->setVisible(shown == AsyncValueViewBase::Shown::data && !isReadOnly());
}

void FinanceTransferScreen::remove()
{
    // isVisibleTo(this) asks whether the button would show if the screen did, so the answer
    // doesn't hang on the screen being open. The button is made only with an id, which is why m_id
    // can be read below.
    if (!m_remove || !m_remove->isVisibleTo(this)) {
        return; // not offered: nothing loaded, a failure, or read-only
    }
    // No busy state: nothing waits on a removal.
    AdminAction(this)
        .reason(QStringLiteral("Remove"), QStringLiteral("Remove transfer"),
            { .hint = QStringLiteral("Why is this transfer wrong?") })
        .closePage()
        .sendText([id = *m_id](QString reason) {
            return finance_refusal::fieldFirst(
                transferRepository().deleteTransfer(id, std::move(reason)));
        });
}

void FinanceTransferScreen::showAccounts()
{
    for (QComboBox *box : { m_fromBox, m_toBox }) {
        // Clearing and refilling change the current index; the blocker keeps the box from
        // signalling those passing values.
        const QSignalBlocker quiet(box);
        box->clear();
        for (const MoneyAccount &account : m_accounts) {
            // An account without an id is left out, as a draft names its accounts by id.
            if (account.id) {
                // The first item added to an empty box becomes the current one, so the index is
                // set again below, to -1 when nothing is chosen.
                box->addItem(account.shownName(), QVariant::fromValue(*account.id));
            }
        }
    }
    // An id not listed shows nothing chosen, yet stays the choice.
    m_fromBox->setCurrentIndex(m_from ? m_fromBox->findData(QVariant::fromValue(*m_from)) : -1);
    m_toBox->setCurrentIndex(m_to ? m_toBox->findData(QVariant::fromValue(*m_to)) : -1);
}

void FinanceTransferScreen::fill(const TransferDetail &detail)
{
    // The record's own list replaces the one passed in. The list and both ids must be set before
    // showAccounts(), which reads all three.
    m_accounts = detail.accounts;
    m_from = detail.fromAccountId;
    m_to = detail.toAccountId;
    showAccounts();
    m_amount->setText(detail.amount);
    m_reference->setText(detail.reference);
    m_notes->setText(detail.notes);
    const std::optional<QDate> day
        = detail.transferredAt ? readIsoDate(*detail.transferredAt) : std::nullopt;
    // Today stands in when the transfer has no date or its date can't be read.
    m_day->setDay(day.value_or(QDate::currentDate()));
    if (detail.readOnly) {
        m_readOnlyNote->show();
        setReadOnly(true);
    }
}

QCoro::Task<> FinanceTransferScreen::save()
{
    // Taken before the first wait, since the screen may be closed while the request is out.
    QPointer<FinanceTransferScreen> self(this);
    const std::optional<double> amount = typedAmount(m_amount->text());
    // Refused before anything is sent: a missing account, the same account on both sides, or an
    // amount that isn't above zero. From 3 to 3 is refused, and so are "0" and "1,500".
    if (!m_from || !m_to || *m_from == *m_to || !amount || *amount <= 0) {
        showNotice(this, QString::fromLatin1(kRefused));
        co_return;
    }
    FinanceExtrasRepository &repository = transferRepository();
    // The widgets are read here, before the wait, as they may be gone after it.
    TransferDraft draft { .fromAccountId = *m_from,
        .toAccountId = *m_to,
        .amount = *amount,
        .transferredAt = m_day->day().value_or(QDate::currentDate()),
        .reference = m_reference->text(),
        .notes = m_notes->text() };
    const std::optional<qint64> id = m_id;
    QString said;
    if (id) {
        said = co_await repository.updateTransfer(*id, std::move(draft));
    } else {
        said = co_await repository.newTransfer(std::move(draft));
    }
    // A failed request throws above and skips this, so the screen isn't closed and keeps what was
    // typed.
    closeWith(self.data(), said, true);
}

QWidget *makeFinanceTransferScreen(std::optional<qint64> id, std::vector<MoneyAccount> accounts)
{
    return new FinanceTransferScreen(id, std::move(accounts));
}
