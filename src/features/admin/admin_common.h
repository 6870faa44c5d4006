#pragma once

// What every admin screen asks and shows the same way: the prompts below, the filter chips
// (AdminFilterBar) and the label/value lines of a detail card (AdminRow). None of it talks to
// the server; the caller acts on the answer.
//
//     // An action that changes something asks first, then runs through the action runner:
//     if (!co_await confirmAdminAction(this, tr("Suspend"), name + tr(" will not be able to
//             sign in."), tr("Suspend user?"), QuibVariant::danger) || !self) {
//         co_return;
//     }
//     // A reason: nothing means cancelled; a text (empty when not required) means go ahead.
//     // The prompt is named first: g++ 12 destroys a braced temporary inside a co_await twice.
//     const ReasonPrompt optional{.hint = tr("Reason (optional)"), .required = false};
//     const std::optional<QString> reason = co_await promptReason(this, tr("Reject"),
//         tr("Reject payment?"), optional);
//
//     // Or, for an action that sends: AdminAction (admin_action.h) asks, runs busy, sends,
//     // and asks again holding what was typed when the server refuses.
//
//     // A detail card: one AdminRow per fact; a status line passes an empty value and a badge.
//     // A record's page builds it with AdminDetailColumn::addFacts (see AdminDetailPage).
//     column->addWidget(new AdminRow(tr("Email"), user.email));
//     column->addWidget(new AdminRow(tr("Status"), QString(), new QuibStatusBadge(user.status)));
//
//     // Filter chips over a state cell: see AdminListPage::addFilterBar().

#include "core/action_runner.h"
#include "features/admin/admin_filter_bar.h"
#include "features/admin/admin_row.h"
#include "widgets/prompts/prompt_dialog.h"
#include "widgets/quib/quib_button.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

/// Asks yes or no in a sheet over `context`'s window: `title`, `message`, and the buttons
/// "Cancel" and `confirmLabel` (red for a danger variant, green otherwise). True only when the
/// confirm button closed the sheet; "Cancel", Escape, a click outside or dragging it down
/// give false.
QCoro::Task<bool> confirmAdminAction(QWidget *context, QString confirmLabel, QString message,
    QString title, QuibVariant variant = QuibVariant::primary);

/// How promptReason() asks.
struct ReasonPrompt
{
    /// Shown in the empty field.
    QString hint = QStringLiteral("Reason");
    /// An empty answer (after trimming) is refused: the confirm button then does nothing.
    bool required = true;
    /// The confirm button: red for danger, indigo otherwise.
    QuibVariant variant = QuibVariant::danger;
};

/// Asks for a short text of 3 to 5 lines in a sheet. Nothing when cancelled or dismissed;
/// otherwise the text with the blanks around it removed (inner spaces and line breaks stay),
/// which is empty only when the prompt does not require one.
QCoro::Task<std::optional<QString>> promptReason(
    QWidget *context, QString confirmLabel, QString title, ReasonPrompt prompt = {});

/// Edits an order's payment instructions, starting from `initial`: "Save" gives the text with
/// the blanks around it removed (empty clears them); nothing when cancelled or dismissed.
QCoro::Task<std::optional<QString>> promptAdminText(QWidget *context, QString initial);
/// The sheet promptAdminText() opens, for prompts::askAndSend(): an empty text is sent too.
[[nodiscard]] prompts::TextQuestion paymentInstructionsQuestion(QString initial);

namespace admin_common {
/// The admin sheet asking for a text of 3 to `maxLines` lines.
[[nodiscard]] prompts::TextQuestion sheetQuestion(QString title, QString hint, int maxLines,
    QString confirmLabel, QuibVariant variant, bool required);

/// The admin sheet asking why something is removed, `confirmLabel` in red: a reason shorter
/// than `least` characters keeps the sheet open, holding it.
[[nodiscard]] prompts::TextQuestion reasonQuestion(
    QString title, QString hint, QString confirmLabel, qsizetype least);
} // namespace admin_common

/// What confirmAdminAction() asks.
struct AdminConfirm
{
    QString title;
    QString message;
    QString confirmLabel;
    /// The variant as given; confirmAdminAction()'s colours are for the sheet alone.
    QuibVariant variant = QuibVariant::primary;
    /// A sheet asks through confirmAdminAction(); a dialog where a screen asks with one.
    prompts::Shape shape = prompts::Shape::sheet;
};
