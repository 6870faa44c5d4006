#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

/// Asks for one existing local file in a dialog over `anywhere`'s window, named `objectName`
/// (tests find it by the name); `hidePatterns` shows only the filter's name, for a long list of
/// patterns; an empty filter offers every file. The file's path; empty when cancelled or when
/// the window went.
QCoro::Task<QString> chooseLocalFile(QWidget *anywhere, QString title, QString nameFilter,
    QString objectName, bool hidePatterns = false);

/// Asks for a picture the client can read ("Choose an image"), as chooseLocalFile() does.
QCoro::Task<QString> choosePictureFile(QWidget *anywhere);

/// What asks for a local file: its path, empty when the user cancels.
using FileChooser = std::function<QCoro::Task<QString>(QWidget *anywhere)>;

/// A field's "choose a file, then act on it": one dialog at a time, and no busy state while the
/// user chooses (only what follows the choice is busy). Lives as a child of its field.
class FilePick : public QObject
{
    Q_OBJECT

public:
    FilePick(QWidget *field, FileChooser chooser);

    /// Replaces the dialog (tests choose without one).
    void setChooser(FileChooser chooser);
    /// Asks, unless a dialog is open already; then, while the field is still there and a file
    /// was chosen, runs `then` with its path. A failing chooser says so through the action
    /// runner and leaves the field free to ask again.
    void ask(std::function<void(const QString &path)> then);
    [[nodiscard]] bool isAsking() const { return m_asking; }

private:
    QWidget *m_field;
    FileChooser m_chooser;
    bool m_asking = false;
};
