/*
 * Puts the class extras page's two recording questions into words and passes the shared prompts'
 * answers back unchanged.
 */
#include "features/studio/extras_dialogs.h"

#include "widgets/prompts/prompt_dialog.h"

namespace extras_dialogs {

QCoro::Task<std::optional<bool>> askWhoCanWatch(QWidget *parent)
{
    const prompts::Question question { .title = QStringLiteral("Who can watch it?"),
        .message = QStringLiteral(
            "Share it with the learners who can see this class, or keep it for room staff only."),
        .confirmLabel = QStringLiteral("Share with learners"),
        .cancelLabel = QStringLiteral("Staff only") };
    // Test for a value before reading the bool: "Staff only" gives a filled optional holding
    // false, which is not the same as an empty one.
    const std::optional<bool> shared = co_await prompts::decide(parent, question);
    co_return shared;
}

QCoro::Task<std::optional<QString>> askDeleteReason(QWidget *parent)
{
    const prompts::TextQuestion question { .title = QStringLiteral("Delete recording?"),
        .hint = QStringLiteral("Reason"),
        .confirmLabel = QStringLiteral("Delete"),
        .variant = QuibVariant::danger };
    // An empty string here still means "Delete".
    const std::optional<QString> reason = co_await prompts::askText(parent, question);
    co_return reason;
}

} // namespace extras_dialogs
