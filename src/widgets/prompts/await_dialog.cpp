/*
 * Fits a dialog to its parent's window, opens it and suspends until it finishes, turning a wait
 * that ends without a result into QDialog::Rejected.
 */
#include "widgets/prompts/await_dialog.h"

#include "core/await_signal.h"
#include "widgets/pages/window_fit.h"

#include <QDialog>

QCoro::Task<int> awaitDialog(QDialog *dialog)
{
    // Listening first: a dialog may finish while it opens.
    auto finished = awaitSignal(dialog, &QDialog::finished);
    if (dialog) {
        window_fit::fitDialog(dialog);
        dialog->open();
    }
    const std::optional<int> result = co_await std::move(finished);
    co_return result.value_or(int(QDialog::Rejected));
}
