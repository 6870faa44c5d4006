/*
 * Shows one loan with its repayments and lets repayments be recorded and removed. The constructor
 * makes the form section once and then watches the loan; body() builds the rest for each reading
 * and either places that same section in it or holds it back when the loan is repaid. repay() and
 * remove() send their change through AdminAction and name the loan's provider for a refresh, so
 * the figures, the history and the form's presence follow from the next reading and are not
 * adjusted here.
 */
#include "features/admin/finance/hr/loan_screen.h"

#include "core/api_exception.h"
#include "core/format.h"
#include "data/admin/finance/admin_finance_hr_repository.h"
#include "features/admin/admin_action.h"
#include "features/admin/admin_form_section.h"
#include "features/admin/finance/finance_refusal.h"
#include "features/admin/finance/hr/hr_stat.h"
#include "theme/icons.h"
#include "widgets/async_value_view.h"
#include "widgets/forms/form_field.h"
#include "widgets/forms/form_frame.h"
#include "widgets/pages/scroll_column.h"
#include "widgets/quib/quib_card.h"
#include "widgets/quib/quib_text.h"
#include "widgets/text/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace loan_screen {

// Keys of the form's fields: the constructor adds the fields under them, and body() and repay()
// look them up again, so both sides must use the same constants.
const QString kAmount = QStringLiteral("amount");
const QString kMethod = QStringLiteral("method");
const QString kReference = QStringLiteral("reference");

// Joins whichever details exist, skipping both missing and empty ones so that no stray separators
// appear: a method "Cash" recorded by "Office", with no date or reference, reads "Cash · Office".
// The list holds pointers, which avoids copying the four optionals.
QString repaymentLine(const RepaymentRow &repayment)
{
    QStringList parts;
    for (const std::optional<QString> *part :
        { &repayment.paidAt, &repayment.method, &repayment.reference, &repayment.recordedBy }) {
        if (*part && !(*part)->isEmpty()) {
            parts << **part;
        }
    }
    return parts.join(QStringLiteral(" · "));
}

/// Empties a field unless it was changed while its text was on the way.
void emptyIfStill(FormField *field, const QString &sent)
{
    if (field && field->text() == sent) {
        field->setText(QString());
    }
}

} // namespace loan_screen

using namespace loan_screen;

LoanScreen::LoanScreen(qint64 id, QWidget *parent)
    : AdminDetailPage(QStringLiteral("Loan repayments"), parent)
    , m_id(id)
{
    setObjectName(QStringLiteral("loanScreen"));
    // The loan page spans the page, 16 in from every edge, as the HR tabs do.
    setRecordFrame(ScrollColumn::kFullWidth, ScrollColumn::kMargins);
    // Made before the loan is watched, because body() uses it. It is kept in a member and not
    // built in body(), so the same fields, with whatever is typed in them, serve one reading after
    // another.
    m_section = new AdminFormSection(QStringLiteral("Record a repayment"),
        { .submitLabel = QStringLiteral("Record repayment"),
            .errorStyle = FormFrame::ErrorStyle::text,
            .failures = { .where = FormFrame::Failures::Where::errorSlot } },
        this);
    m_section->setObjectName(QStringLiteral("repaymentForm"));
    FormFrame &form = m_section->form();
    form.addField(kAmount, QStringLiteral("Amount (TZS)"))
        ->input()
        ->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    form.addField(kMethod, QStringLiteral("Paid via (optional)"))
        ->input()
        ->setPlaceholderText(QStringLiteral("M-Pesa, Cash, CRDB transfer"));
    form.addField(kReference, QStringLiteral("Reference (optional)"));
    form.setOnSubmit([this] { repay(); });

    m_section->follow(watch(financeLoanProvider(id),
        [this](const LoanRow &loan, AdminDetailColumn &c) { c.addWidget(body(loan)); }));
}

// The form is the section's own and stays with it, so callers must not delete it.
FormFrame *LoanScreen::repaymentForm() const
{
    return &m_section->form();
}

// Runs for each reading of the loan and builds fresh widgets each time, apart from the form
// section, which is reused.
QWidget *LoanScreen::body(const LoanRow &loan)
{
    using format::tzsRounded;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(labels::styled(loan.label, { 17, QFont::ExtraBold, hr::colors::ink }));
    heading->addWidget(labels::styled(
        QStringLiteral("Borrowed from ") + loan.source, { 13, QFont::Normal, hr::colors::grey }));
    column->addLayout(heading);
    column->addWidget(hr::statRow(
        { hr::stat(QStringLiteral("Borrowed"), tzsRounded(loan.amount), hr::colors::ink),
            hr::stat(QStringLiteral("Repaid"), tzsRounded(loan.repaid), hr::colors::green),
            hr::stat(QStringLiteral("Still owed"), tzsRounded(loan.outstanding), hr::colors::amber,
                QStringLiteral("stillOwed")) }));

    // The server's flag decides this and not a comparison of the amounts. The form is withheld
    // from a repaid loan, and a later reading that is no longer repaid, for instance after a
    // repayment was removed, places it again.
    if (loan.fullyRepaid) {
        m_section->hold();
        auto *done = new QuibCard(labels::styled(QStringLiteral("This loan is fully repaid."),
                                      { 14, QFont::Normal, hr::colors::ink }),
            16);
        done->setObjectName(QStringLiteral("loanRepaid"));
        column->addWidget(done);
    } else {
        // Set at each reading, since the amount owed changes with every repayment. It is only a
        // hint: repay() sends what was typed, and a refusal appears in the form.
        m_section->form().field(kAmount)->input()->setPlaceholderText(
            QStringLiteral("Max ") + tzsRounded(loan.outstanding));
        m_section->placeIn(column);
    }

    column->addSpacing(4);
    column->addWidget(new QuibSectionLabel(QStringLiteral("Repayment history")));
    if (loan.repayments.empty()) {
        QLabel *none = labels::styled(
            QStringLiteral("No repayments yet."), { 13, QFont::Normal, hr::colors::grey });
        none->setObjectName(QStringLiteral("noRepayments"));
        column->addWidget(none);
    }
    QPointer<LoanScreen> self(this);
    for (const RepaymentRow &repayment : loan.repayments) {
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("repayment"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            labels::styled(tzsRounded(repayment.amount), { 14, QFont::Bold, hr::colors::ink }));
        QLabel *sub
            = labels::styled(repaymentLine(repayment), { 12, QFont::Normal, hr::colors::grey });
        sub->setObjectName(QStringLiteral("repaymentLine"));
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("removeRepayment"));
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(u"delete_outline", hr::colors::red));
        remove->setToolTip(QStringLiteral("Remove repayment"));
        // The handler keeps its own copy of the repayment, because the loop variable refers to a
        // loan that need not exist any more when the button is clicked.
        connect(remove, &QToolButton::clicked, this, [self, repayment] {
            if (self) {
                self->remove(repayment);
            }
        });
        line->addWidget(remove, 0, Qt::AlignVCenter);
        column->addWidget(row);
    }
    return content;
}

// Takes the texts as they stand, sends a trimmed draft dated today and later empties the fields.
// The amount goes out as text and is not parsed here. The three fields were added in the
// constructor, so the lookups find them.
void LoanScreen::repay()
{
    FormFrame *form = &m_section->form();
    // Guarded pointers, because the clean-up runs after the reply, when a field may have been
    // destroyed; emptyIfStill() then gets null and does nothing.
    const QPointer<FormField> amount(form->field(kAmount));
    const QPointer<FormField> method(form->field(kMethod));
    const QPointer<FormField> reference(form->field(kReference));
    // The untrimmed texts are kept for the comparison in emptyIfStill(). If " 500 " were compared
    // in its trimmed form, "500", it would not match the field and the sent amount would stay
    // there, ready to be recorded twice.
    const QString typedAmount = amount->text();
    const QString typedMethod = method->text();
    const QString typedReference = reference->text();
    RepaymentDraft draft { .amount = typedAmount.trimmed(),
        .paidAt = format::serverDate(QDate::currentDate()),
        .method = typedMethod.trimmed(),
        .reference = typedReference.trimmed() };
    // Clears the message of an earlier refusal, so it does not stand beside the new attempt.
    form->setError(QString());
    AdminAction(this)
        .busy([form](bool busy) { form->setBusy(busy); })
        .onRefusal([form](const ApiException &error) { form->setError(anyFieldError(error)); })
        .refresh({ financeLoanProvider(m_id) })
        .reload([amount, method, reference, typedAmount, typedMethod, typedReference] {
            emptyIfStill(amount, typedAmount);
            emptyIfStill(method, typedMethod);
            emptyIfStill(reference, typedReference);
        })
        .send([id = m_id, draft = std::move(draft)] {
            return providers().read(financeHrRepositoryProvider).repay(id, draft);
        });
}

// Removing needs a reason, which goes to the server with the request.
void LoanScreen::remove(const RepaymentRow &repayment)
{
    // A blank reason ends the prompt, sending nothing.
    AdminAction(this)
        .text({ .title = QStringLiteral("Remove repayment?"),
            .label = QStringLiteral("Reason"),
            .confirmLabel = QStringLiteral("Remove"),
            .variant = QuibVariant::danger })
        .refresh({ financeLoanProvider(m_id) })
        .sendText([loan = m_id, id = repayment.id](QString reason) {
            FinanceHrRepository &repository = providers().read(financeHrRepositoryProvider);
            return finance_refusal::fieldFirst(
                repository.removeRepayment(loan, id, std::move(reason)));
        });
}
