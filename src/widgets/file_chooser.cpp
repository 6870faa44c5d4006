/*
 * Shows a window-modal file dialog and suspends the coroutine until it finishes, then returns the
 * path or an empty string.
 */
#include "widgets/file_chooser.h"

#include "core/await_signal.h"

#include <QFileDialog>
#include <QPointer>

QCoro::Task<QString> chooseLocalFile(
    QWidget *anywhere, QString title, QString nameFilter, QString objectName, bool hidePatterns)
{
    // `anywhere` must not be null. Its window owns the dialog and may destroy it during the wait,
    // so the pointer is checked afterwards.
    QPointer<QFileDialog> dialog = new QFileDialog(anywhere->window(), title);
    dialog->setObjectName(objectName);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails, hidePatterns);
    if (!nameFilter.isEmpty()) {
        dialog->setNameFilter(nameFilter);
    }
    dialog->setWindowModality(Qt::WindowModal);
    const int result = co_await awaitDialog(dialog);
    QString path;
    if (dialog) {
        const QStringList chosen = dialog->selectedFiles();
        // A selection alone does not mean consent, so the result must be Accepted too.
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            path = chosen.constFirst();
        }
        dialog->deleteLater();
    }
    co_return path;
}
