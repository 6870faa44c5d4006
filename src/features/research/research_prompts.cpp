#include "features/research/research_prompts.h"

#include "features/profile/account_dialog.h"
#include "widgets/form_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

namespace research_prompts {

namespace {

constexpr int kPasteWidth = 500;

/// Asks `dialog` and deletes it; true only when it was accepted.
QCoro::Task<bool> answered(QPointer<AccountDialog> dialog)
{
    const bool accepted = co_await AccountDialog::ask(dialog);
    co_return accepted &&dialog;
}

} // namespace

QCoro::Task<std::optional<QString>> askText(
    QWidget *anywhere, QString title, QString initial, QString label)
{
    QPointer<AccountDialog> dialog = new AccountDialog(title, QString(), anywhere);
    dialog->setObjectName(QStringLiteral("askTextDialog"));
    auto *field = new FormField(label, dialog);
    field->setObjectName(QStringLiteral("askTextField"));
    field->setMinimumWidth(340);
    field->setText(initial);
    dialog->addContent(field);
    dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Save"));
    QObject::connect(field->input(), &QLineEdit::returnPressed, dialog, &QDialog::accept);
    // Once shown: the focus goes to the dialog's first control when it opens.
    QTimer::singleShot(0, field->input(), [input = field->input()] { input->setFocus(); });

    const bool saved = co_await answered(dialog);
    const QString text = saved ? field->text().trimmed() : QString();
    if (dialog) {
        dialog->deleteLater();
    }
    if (text.isEmpty()) {
        co_return std::nullopt;
    }
    co_return text;
}

QCoro::Task<bool> confirm(QWidget *anywhere, QString title, QString message)
{
    QPointer<AccountDialog> dialog = new AccountDialog(title, message, anywhere);
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Yes"));
    const bool yes = co_await answered(dialog);
    if (dialog) {
        dialog->deleteLater();
    }
    co_return yes;
}

QCoro::Task<std::optional<QString>> askPastedText(QWidget *anywhere)
{
    QPointer<AccountDialog> dialog
        = new AccountDialog(QStringLiteral("Paste text"), QString(), anywhere);
    dialog->setObjectName(QStringLiteral("pasteDialog"));
    auto *field = new FormField(QString(), 8, 14, dialog);
    field->setObjectName(QStringLiteral("pasteField"));
    field->captionLabel()->hide();
    field->setFixedWidth(kPasteWidth);
    field->textArea()->setPlaceholderText(
        QStringLiteral("# Chapter title\n\n## Section title\n\nYour text..."));
    dialog->addContent(field);
    dialog->setButtons(QStringLiteral("Cancel"), QStringLiteral("Import"));
    QTimer::singleShot(0, field->textArea(), [area = field->textArea()] { area->setFocus(); });

    const bool imported = co_await answered(dialog);
    const QString text = imported ? field->text() : QString();
    if (dialog) {
        dialog->deleteLater();
    }
    if (!imported) {
        co_return std::nullopt;
    }
    co_return text;
}

} // namespace research_prompts
