/*
 * Opens a file dialog without blocking and hands the chosen path to the caller. FilePick::ask()
 * runs its chooser through the action runner, waits for the path and then calls the given
 * function, with m_asking keeping a second dialog from opening meanwhile.
 */
#include "widgets/forms/file_chooser.h"

#include "core/action_runner.h"
#include "core/scaled_picture.h"
#include "widgets/prompts/await_dialog.h"

#include <QFileDialog>
#include <QPointer>

QCoro::Task<QString> chooseLocalFile(
    QWidget *anywhere, QString title, QString nameFilter, QString objectName, bool hidePatterns)
{
    // The dialog belongs to the window and can be destroyed with it during the wait, hence the
    // guarded pointer and the check after it.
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
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            path = chosen.constFirst();
        }
        dialog->deleteLater();
    }
    co_return path;
}

QCoro::Task<QString> choosePictureFile(QWidget *anywhere)
{
    return chooseLocalFile(anywhere, QStringLiteral("Choose an image"), ScaledPicture::nameFilter(),
        QStringLiteral("pictureChooser"));
}

FilePick::FilePick(QWidget *field, FileChooser chooser)
    : QObject(field)
    , m_field(field)
    , m_chooser(std::move(chooser))
{ }

void FilePick::setChooser(FileChooser chooser)
{
    m_chooser = std::move(chooser);
}

void FilePick::ask(std::function<void(const QString &)> then)
{
    if (m_asking) {
        return;
    }
    m_asking = true;
    // Gone with its field, so a live pick means a live field.
    QPointer<FilePick> self(this);
    // The chooser is copied, so setChooser() during a wait cannot replace the one in use.
    actions::run(m_field, [self, field = m_field, chooser = m_chooser, then]() -> QCoro::Task<> {
        QString path;
        try {
            path = co_await chooser(field);
        } catch (...) {
            if (self) {
                self->m_asking = false;
            }
            // Passed on so that the action runner still learns of the failure.
            throw;
        }
        if (!self) {
            co_return;
        }
        // Cleared before `then` runs, so `then` may ask for another file.
        self->m_asking = false;
        if (!path.isEmpty()) {
            then(path);
        }
    });
}
