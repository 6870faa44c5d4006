#include "features/studio/extras_dialogs.h"

#include "core/await_signal.h"
#include "widgets/labels.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace extras_dialogs {

namespace {

// Deleted with its parent too, so the guard may find it gone.
struct DialogOwner
{
    QPointer<QDialog> dialog;
    ~DialogOwner() { delete dialog.data(); }
};

QDialog *makeDialog(QWidget *parent, const QString &name, const QString &title)
{
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(380);
    auto *column = new QVBoxLayout(dialog);
    column->setSpacing(16);
    column->addWidget(labels::bold(title, AppTheme::TextRole::titleMedium));
    return dialog;
}

} // namespace

QCoro::Task<std::optional<bool>> askWhoCanWatch(QWidget *parent)
{
    DialogOwner owner { makeDialog(parent, QStringLiteral("whoCanWatchDialog"),
        QStringLiteral("Who can watch it?")) };
    QDialog *dialog = owner.dialog;
    dialog->layout()->addWidget(labels::plain(QStringLiteral(
        "Share it with the learners who can see this class, or keep it for room staff only.")));
    auto *buttons = new QDialogButtonBox;
    QPushButton *staff = buttons->addButton(QStringLiteral("Staff only"), QDialogButtonBox::RejectRole);
    staff->setObjectName(QStringLiteral("staffOnly"));
    QPushButton *share
        = buttons->addButton(QStringLiteral("Share with learners"), QDialogButtonBox::AcceptRole);
    share->setObjectName(QStringLiteral("shareWithLearners"));
    share->setDefault(true);
    dialog->layout()->addWidget(buttons);
    // Rejected also comes from Escape and the close button: only the staff button says no.
    auto staffChosen = std::make_shared<bool>(false);
    QObject::connect(staff, &QPushButton::clicked, dialog, [staffChosen] { *staffChosen = true; });
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    const int result = co_await awaitDialog(dialog);
    if (result == QDialog::Accepted) {
        co_return true;
    }
    if (*staffChosen) {
        co_return false;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> askDeleteReason(QWidget *parent)
{
    DialogOwner owner { makeDialog(parent, QStringLiteral("deleteRecordingDialog"),
        QStringLiteral("Delete recording?")) };
    QDialog *dialog = owner.dialog;
    auto *reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("reason"));
    reason->setPlaceholderText(QStringLiteral("Reason"));
    dialog->layout()->addWidget(reason);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *remove = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::AcceptRole);
    remove->setObjectName(QStringLiteral("confirmDelete"));
    dialog->layout()->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    reason->setFocus();
    const int result = co_await awaitDialog(dialog);
    if (result != QDialog::Accepted || !owner.dialog) {
        co_return std::nullopt;
    }
    co_return reason->text();
}

} // namespace extras_dialogs
