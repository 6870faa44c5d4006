/*
 * Builds the sheet that creates, edits or deletes one plan, and turns its fields into the draft
 * that is sent. The constructor fills the fields from the given plan or from defaults, and
 * m_planId, empty for a new plan, then decides between create and update and whether deleting is
 * offered. Text and numbers stay in their fields until draft() reads them, while duration type and
 * status are copied into members as they are chosen. Saving goes through the handler given to
 * setOnSave(); deleting runs apart from it, with its own question and busy state.
 */
#include "features/admin/catalogue/plan_editor.h"

#include "features/admin/admin_common.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/catalogue/catalogue_numbers.h"
#include "features/admin/catalogue/catalogue_uploads.h"
#include "widgets/forms/form_field.h"
#include "widgets/prompts/bottom_sheet.h"

#include <QLineEdit>
#include <QPointer>

PlanEditor::PlanEditor(qint64 productId, std::optional<CatPlan> plan, QWidget *parent)
    : AdminFormSheet(plan ? QStringLiteral("Edit plan") : QStringLiteral("New plan"),
        QStringLiteral("planHeading"),
        { .submitLabel = plan ? QStringLiteral("Save plan") : QStringLiteral("Add plan") }, parent)
    , m_productId(productId)
    , m_planId(plan ? std::optional(plan->id) : std::nullopt)
    , m_durationType(plan ? plan->durationType : QStringLiteral("days"))
    , m_status(plan ? plan->status : QStringLiteral("active"))
{

    m_name = form().addField(QStringLiteral("name"), QStringLiteral("Name"));
    m_desc = form().addTextArea(QStringLiteral("description"), QStringLiteral("Description"), 2, 2);
    // Each choice is stored for draft() and then changes which fields show. showDuration() uses
    // m_days, which is created further down, so the constructor makes its own first call only at
    // the end.
    m_durationBox = new StatusDropdown(m_durationType,
        [this](const QString &type) {
            m_durationType = type;
            showDuration();
        },
        { QStringLiteral("days"), QStringLiteral("lifetime") });
    m_durationBox->setObjectName(QStringLiteral("planDuration"));
    form().addWidget(new LabeledInput(QStringLiteral("Duration"), m_durationBox));
    m_days = form().addField(
        QStringLiteral("days"), QStringLiteral("Duration (days)"), { catalogue::daysRule() });
    m_days->input()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_price = form().addField(
        QStringLiteral("price"), QStringLiteral("Price (TZS)"), { catalogue::priceRule() });
    m_price->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *status = new StatusDropdown(m_status, [this](const QString &word) { m_status = word; },
        { QStringLiteral("active"), QStringLiteral("inactive") });
    status->setObjectName(QStringLiteral("planStatus"));
    form().addWidget(new LabeledInput(QStringLiteral("Status"), status));

    // A new plan skips this, so its name, description and price start blank and the price must be
    // typed.
    if (plan) {
        m_name->setText(plan->name);
        m_desc->setText(plan->description.value_or(QString()));
        m_price->setText(catalogue::num(plan->price));
    }
    // The days field gets a number in every case: a stored plan with 30 days shows 30, while a new
    // plan or a stored one without days shows kDefaultDays. Switching from "lifetime" to "days"
    // thus finds a value already there.
    m_days->setText(QString::number(
        plan && plan->durationDays ? *plan->durationDays : catalogue::kDefaultDays));
    // A save that went through closes the sheet without a word; the opener reads the plans again.
    setOnSave([this]() -> QCoro::Task<> {
        // Everything the request needs is copied into locals first, so no member is read once the
        // coroutine has been suspended.
        const qint64 productId = m_productId;
        const std::optional<qint64> planId = m_planId;
        const PlanDraft body = draft();
        AdminCatalogueRepository &repository = catalogue::repository();
        if (planId) {
            co_await repository.updatePlan(*planId, body);
        } else {
            co_await repository.createPlan(productId, body);
        }
    });
    if (m_planId) {
        m_delete = form().addButton(
            QStringLiteral("Delete plan"), QuibVariant::danger, {}, [this] { deletePlan(); });
        m_delete->setObjectName(QStringLiteral("deletePlan"));
    }
    showDuration();
}

PlanEditor::~PlanEditor() = default;

PlanDraft PlanEditor::draft() const
{
    // The days are read even while their field is hidden, so a "lifetime" draft still carries the
    // number left in it.
    return { .name = m_name->text().trimmed(),
        .description = m_desc->text().trimmed(),
        .durationType = m_durationType,
        .durationDays = catalogue::readDays(m_days->text()),
        .price = catalogue::readPrice(m_price->text()),
        .status = m_status };
}

void PlanEditor::deletePlan()
{
    // A new plan has nothing to delete, and while the form is busy a second request must not start
    // beside the first.
    if (!m_planId || form().isBusy()) {
        return;
    }
    QPointer<PlanEditor> self(this);
    const qint64 planId = *m_planId;
    prompts::TextQuestion question = admin_common::sheetQuestion(QStringLiteral("Delete plan"),
        QStringLiteral("Reason"), 5, QStringLiteral("Delete"), QuibVariant::danger, true);
    // Not an admin action: a delete that went through closes the sheet without a word.
    actions::run(this, [self, planId, question]() -> QCoro::Task<> {
        // The editor may be destroyed while the request runs, so the busy state is reached through
        // the guarded pointer and skipped once that is null.
        const auto busy = [self](bool on) {
            if (self) {
                self->form().setBusy(on);
            }
        };
        // Named, never made inside a co_await: g++ 12 destroys such a temporary twice.
        const std::function<QCoro::Task<>(QString)> send
            = [planId, busy](QString reason) -> QCoro::Task<> {
            busy(true);
            try {
                co_await catalogue::repository().deletePlan(planId, reason);
            } catch (...) {
                // Busy is lifted on failure too, or the form would stay locked; the rethrow lets
                // askAndSend() see the refusal.
                busy(false);
                throw;
            }
            busy(false);
        };
        // A refusal shows its message and asks again holding the reason typed.
        const std::optional<QString> sent = co_await prompts::askAndSend(self, question, send);
        // Without a returned reason the editor stays open with its fields as they were.
        if (sent && self) {
            BottomSheet::closeSheetOf(self);
        }
    });
}

void PlanEditor::showDuration()
{
    // Hiding leaves the text alone, so going from "days" to "lifetime" and back shows the number
    // typed before.
    m_days->setVisible(m_durationType == QStringLiteral("days"));
}
