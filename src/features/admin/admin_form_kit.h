#pragma once

// The pieces of the admin console's create and edit pages. A form is its wiring: the scaffold
// owns the page, the rules, the busy save and delete, their prompt and their failure.
//
//     PlanFormScreen::PlanFormScreen(std::optional<Plan> plan, QWidget *parent)
//         : AdminFormScaffold(plan ? tr("Edit plan") : tr("New plan"), tr("Save"), {}, parent)
//     {
//         using namespace form_rules;
//         addField(QStringLiteral("name"), tr("Name"), {filled(tr("Required"))});
//         auto *status = new StatusDropdown(m_status, [this](const QString &s) { m_status = s; },
//                                           {QStringLiteral("draft"),
//                                           QStringLiteral("published")});
//         addInput(tr("Status"), status);
//         addWidget(new FeaturedSwitch(m_featured, [this](bool on) { m_featured = on; }));
//         addWidget(new ImageUploadField(tr("Picture"), plan ? plan->imageUrl : std::nullopt,
//                                        [id](QString path) { return upload(id, path); }));
//         auto *ends = addDateButton(tr("Ends on"), {QDate(2020, 1, 1), QDate(2100, 1, 1)});
//         ends->setStored(plan ? plan->endsAt : std::nullopt); // kept even when unreadable
//         setOnSave([self = QPointer(this), ...]() -> QCoro::Task<> {
//             co_await repository.savePlan(...); // read the fields before the first co_await
//             finish(self, tr("Saved."), plansProvider, planProvider(id));
//         });
//         if (plan) {
//             // Asks, sends busy, shows the server's message (or the notice), then closes.
//             setOnDelete({.title = tr("Delete plan?"), .message = tr("This cannot be undone."),
//                          .send = [id = plan->id](QString) -> QCoro::Task<QString> { ... },
//                          .notice = tr("Plan deleted."), .refresh = {plansProvider}});
//         }
//     }
//
// pickAdminDate() (admin_date_dialog.h) asks for a day between two dates, pickAdminDateSpan()
// for a range of days. Where a rule's failure is a notice rather than a line under its field:
// form().setRuleFailures(FormFrame::RuleFailures::notice).

#include "features/admin/admin_date_dialog.h"
#include "features/admin/admin_form_fields.h"
#include "features/admin/admin_form_scaffold.h"
#include "features/admin/image_upload_field.h"
#include "widgets/forms/form_rules.h"
