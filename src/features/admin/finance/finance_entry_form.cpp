/*
 * Builds and saves one form for expenses and capital entries, new or existing. The constructor
 * adds the shared fields, then those of its kind, and for an existing entry waits for the record
 * that fills them. An expense's category depends on two reads that may end in either order, the
 * record and the list of categories; both lead to showCategories(), which rebuilds the box around
 * m_category. save() gathers the inputs into a draft, awaits the request and hands finish() the
 * providers to reload.
 */
#include "features/admin/finance/finance_entry_form.h"

#include "core/format.h"
#include "core/scaled_picture.h"
#include "data/admin/finance/admin_finance_repository.h"
#include "features/admin/finance/finance_deletion.h"
#include "features/admin/finance/finance_texts.h"
#include "features/admin/image_upload_field.h"
#include "theme/theme_colors.h"
#include "widgets/busy_line.h"
#include "widgets/forms/form_choice.h"
#include "widgets/forms/form_field.h"
#include "widgets/text/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

namespace finance_entry_form {

const AdminDateBounds kDays { QDate(2020, 1, 1), QDate(2100, 1, 1) };

// An expense being edited gives "Edit expense", a new capital entry "New capital entry".
QString title(bool isExpense, bool editing)
{
    const QString kind = isExpense ? QStringLiteral("expense") : QStringLiteral("capital entry");
    return (editing ? QStringLiteral("Edit ") : QStringLiteral("New ")) + kind;
}

// Judges the text with readAmount(), the reader save() takes the number from, so both agree on
// what counts as an amount.
FieldRule amountRule()
{
    return { [](const QString &text) { return finance_texts::readAmount(text).has_value(); },
        QStringLiteral("Enter the amount as a number, such as 1500.50.") };
}

// The values are page indexes of the category stack. buildExpenseFields() inserts the pages in
// this order, so a new or moved value needs the same change there.
enum CategoryPage { loading, failed, ready };

} // namespace finance_entry_form

using namespace finance_entry_form;

FinanceEntryForm::FinanceEntryForm(bool isExpense, std::optional<qint64> id, QWidget *parent)
    : AdminFormScaffold(finance_entry_form::title(isExpense, id.has_value()),
        id ? QStringLiteral("Save changes") : QStringLiteral("Record"), {}, parent)
    , m_isExpense(isExpense)
    , m_id(id)
{
    setObjectName(QStringLiteral("financeEntryForm"));
    m_label = addField(QStringLiteral("label"), QStringLiteral("Label"));
    m_amount = addField(QStringLiteral("amount"), QStringLiteral("Amount (TZS)"), { amountRule() });
    m_amount->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    if (isExpense) {
        buildExpenseFields();
    } else {
        buildCapitalFields();
    }
    setOnSave([this] { return save(); });
    // The rest is for an existing entry: a new one has nothing to delete and no record to wait
    // for.
    if (!id) {
        return;
    }
    const qint64 entry = *id;
    setOnDelete(finance_deletion::entryDeletion(isExpense, entry));
    if (isExpense) {
        waitForRecord<FinanceExpenseDetail>(financeExpenseDetailProvider(entry),
            [this](const FinanceExpenseDetail &detail, bool first) {
                // Only the first arrival fills the inputs; a later one would overwrite what the
                // user has typed since.
                if (first) {
                    fillExpense(detail);
                }
            });
    } else {
        waitForRecord<FinanceCapitalDetail>(financeCapitalDetailProvider(entry),
            [this](const FinanceCapitalDetail &detail, bool first) {
                if (first) {
                    fillCapital(detail);
                }
            });
    }
    // The signal tells of later changes only, so the state the view is already in is applied by
    // the direct call after it.
    connect(recordView(), &AsyncValueViewBase::shownChanged, this, &FinanceEntryForm::showLoading);
    showLoading(recordView()->shown());
}

void FinanceEntryForm::showLoading(AsyncValueViewBase::Shown shown)
{
    // While the entry loads the page says so; it offers its delete once the entry is there.
    const bool waiting = shown == AsyncValueViewBase::Shown::loading;
    // A failed read takes the edit title back but gets no delete button, as that needs the entry
    // itself.
    setTitle(waiting ? QStringLiteral("Loading…") : finance_entry_form::title(m_isExpense, true));
    deleteButton()->setVisible(shown == AsyncValueViewBase::Shown::data);
}

FinanceEntryForm::~FinanceEntryForm() = default;

void FinanceEntryForm::buildExpenseFields()
{
    m_categoryStack = new QStackedWidget;
    m_categoryStack->setObjectName(QStringLiteral("financeCategory"));
    auto *loadingLine = new BusyLine;
    loadingLine->setFixedHeight(3);
    m_categoryStack->insertWidget(loading, loadingLine);
    QLabel *none
        = labels::styled(QStringLiteral("—"), { 14, QFont::Normal, ThemeColors::secondary });
    none->setObjectName(QStringLiteral("categoriesFailed"));
    m_categoryStack->insertWidget(failed, none);
    m_categoryBox = new QComboBox;
    m_categoryBox->setObjectName(QStringLiteral("categoryBox"));
    // Qt emits `activated` only when the user picks an item, not when code changes the index, so
    // rebuilding the box cannot overwrite m_category.
    connect(m_categoryBox, &QComboBox::activated, this,
        [this](int index) { m_category = m_categoryBox->itemData(index).toString(); });
    m_categoryStack->insertWidget(ready, m_categoryBox);
    // The stack keeps the box's height on every page, so the fields below do not jump when the
    // thin loading line gives way to the box.
    m_categoryStack->setFixedHeight(m_categoryBox->sizeHint().height());
    addInput(QStringLiteral("Category"), m_categoryStack);
    // Listening starts after the three pages are in place, because showCategories() fills the box
    // and switches the stack.
    m_targets = providers().listen(financeTargetsProvider, [this] { showCategories(); });
    // Categories already loaded for another form show at once this way.
    showCategories();

    m_date = addDateButton(QStringLiteral("Date"), kDays);
    m_date->setObjectName(QStringLiteral("spentAt"));
    // Today is the starting day; fillExpense() replaces it when the entry has a date.
    m_date->setDay(QDate::currentDate());
    if (!m_id) {
        // The edit's update carries no file, so only a new expense offers a receipt.
        m_receipt = ImageUploadField::holding(QStringLiteral("Receipt (image, optional)"),
            { .attach = QStringLiteral("Attach receipt"),
                .replace = QStringLiteral("Replace receipt"),
                .icon = QStringLiteral("receipt_long") });
        m_receipt->setObjectName(QStringLiteral("receipt"));
        addWidget(m_receipt);
    }
    m_notes = addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 3, 3);
}

void FinanceEntryForm::buildCapitalFields()
{
    m_source = addField(QStringLiteral("source"), QStringLiteral("Source"));
    // m_isLoan holds the answer: the switch starts from it and writes each change back, and save()
    // reads the member, not the switch.
    m_loan = addSwitch(
        QStringLiteral("This is a loan"), QString(), m_isLoan, [this](bool on) { m_isLoan = on; });
    m_loan->setObjectName(QStringLiteral("isLoan"));
    m_notes = addTextArea(QStringLiteral("notes"), QStringLiteral("Notes"), 3, 3);
}

void FinanceEntryForm::showCategories()
{
    const AsyncValue<FinanceTargets> &targets = providers().read(financeTargetsProvider);
    // The value is tested first, so categories at hand stay usable even if an error is present as
    // well.
    if (targets.hasValue()) {
        // Clearing and refilling moves the current index several times; the blocker keeps those
        // steps from being signalled as changes.
        const QSignalBlocker quiet(m_categoryBox);
        m_categoryBox->clear();
        for (const QString &name : targets.value().categories) {
            m_categoryBox->addItem(name, name);
        }
        // Clearing the box lost its selection, so the category is put back from m_category, which
        // outlives each rebuild.
        if (m_category) {
            form_choice::holdValue(m_categoryBox, *m_category, *m_category, 0);
        } else {
            // Qt selects the first item added to an empty box. Index -1 undoes that, or the box
            // would show a category while save() sends none.
            m_categoryBox->setCurrentIndex(-1);
        }
        m_categoryStack->setCurrentIndex(ready);
    } else if (targets.hasError()) {
        m_categoryStack->setCurrentIndex(failed);
    } else {
        m_categoryStack->setCurrentIndex(loading);
    }
}

void FinanceEntryForm::fillExpense(const FinanceExpenseDetail &detail)
{
    m_label->setText(detail.label);
    m_amount->setText(finance_texts::amountText(detail.amount));
    m_category = detail.category;
    // m_category has to be set before this call. If the categories are not loaded yet, the
    // listener runs it again later and finds the entry's category waiting.
    showCategories();
    m_notes->setText(detail.description.value_or(QString()));
    if (detail.spentAt && !detail.spentAt->trimmed().isEmpty()) {
        // A text that is no day is shown and sent back as it came until a day is picked; no
        // text at all keeps today.
        m_date->setStored(detail.spentAt);
    }
}

void FinanceEntryForm::fillCapital(const FinanceCapitalDetail &detail)
{
    m_label->setText(detail.label);
    m_amount->setText(finance_texts::amountText(detail.amount));
    m_source->setText(detail.source.value_or(QString()));
    // The member is set directly, so it is right whether or not setting the switch calls its
    // handler.
    m_isLoan = detail.isLoan;
    m_loan->setValue(m_isLoan);
    m_notes->setText(detail.notes.value_or(QString()));
}

// Picks one of four requests by kind and by whether there is an id. Nothing after a co_await goes
// through `this`: finish() gets the guarded pointer, which is null once the form is gone.
QCoro::Task<> FinanceEntryForm::save()
{
    // Everything is read before the request: the page may close meanwhile.
    QPointer<FinanceEntryForm> self(this);
    ProviderContainer *container = &providers();
    AdminFinanceRepository &repository = container->read(adminFinanceRepositoryProvider);
    const std::optional<qint64> id = m_id;
    const QString label = m_label->text().trimmed();
    const double amount = finance_texts::readAmount(m_amount->text()).value_or(0.0);
    const QString notes = m_notes->text().trimmed();
    const QString notice = id ? QStringLiteral("Updated.") : QStringLiteral("Recorded.");
    if (!m_isExpense) {
        FinanceCapitalDraft draft { .label = label,
            .amount = amount,
            .source = m_source->text().trimmed(),
            .isLoan = m_isLoan,
            .notes = notes };
        if (id) {
            co_await repository.updateCapital(*id, std::move(draft));
        } else {
            co_await repository.addCapital(std::move(draft));
        }
        // A request that throws leaves save() at its co_await, so this runs only after one that
        // went through.
        finish(self, notice, financeCapitalProvider, financeOverviewProvider);
        co_return;
    }
    // The category stays without a value until one is picked or loaded. A date button with nothing
    // to send falls back to today in the server's format.
    FinanceExpenseDraft draft { .label = label,
        .amount = amount,
        .category = m_category,
        .description = notes,
        .spentAt = m_date->sent().value_or(format::serverDate(QDate::currentDate())) };
    // The receipt field is built only without an id, so it may be used in the second branch alone.
    if (id) {
        co_await repository.updateExpense(*id, std::move(draft));
    } else {
        // The scaled copy lasts until the request ends, even if the form goes first.
        const std::shared_ptr<ScaledPicture> receipt = m_receipt->held();
        std::optional<QString> path;
        // Without a picture the path stays without a value, and the expense is added with no
        // receipt.
        if (receipt) {
            path = receipt->path();
        }
        co_await repository.addExpense(std::move(draft), std::move(path));
    }
    finish(self, notice, financeExpensesProvider, financeOverviewProvider);
}
