#pragma once

#include "data/admin/admin_catalogue_repository.h"
#include "widgets/forms/file_chooser.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

class BusyLine;
class QLabel;
class QToolButton;
class QuibButton;
class Spinner;

/// The file buyers get after paying, on an item stored on the server: its name, "Upload" or
/// "Replace", and "Remove". Each acts on the server at once, whatever the form around it
/// holds; an upload shows the part sent. The row keeps its look until the owner's refetched
/// record gives the new name (setInstallerName).
class InstallerField : public QWidget
{
    Q_OBJECT

public:
    /// Asks for a local file; empty when the user cancels.
    using Chooser = FileChooser;

    InstallerField(CatalogueKind kind, qint64 id, std::optional<QString> installerName,
        std::function<void()> onChanged, QWidget *parent = nullptr);
    ~InstallerField() override;

    void setInstallerName(const std::optional<QString> &name);
    [[nodiscard]] const std::optional<QString> &installerName() const { return m_name; }
    /// Replaces the file dialog (tests choose without one).
    void setChooser(Chooser chooser);

    /// Asks for the file, then uploads it; a stored one is replaced.
    void pick();
    /// Removes the stored file, without asking.
    void remove();

    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QLabel *nameLabel() const { return m_text; }
    [[nodiscard]] QuibButton *uploadButton() const { return m_upload; }
    [[nodiscard]] QToolButton *removeButton() const { return m_remove; }
    [[nodiscard]] BusyLine *progressLine() const { return m_progress; }

private:
    void upload(const QString &path);
    /// Sends `work` as an admin action: busy, then the owner's refetch and `doneText`.
    void send(std::function<QCoro::Task<>()> work, QString doneText);
    void setBusy(bool busy);
    void refresh();

    CatalogueKind m_kind;
    qint64 m_id;
    std::optional<QString> m_name;
    std::function<void()> m_onChanged;
    FilePick *m_pick;
    bool m_busy = false;
    QLabel *m_icon;
    QLabel *m_text;
    QuibButton *m_upload;
    QToolButton *m_remove;
    Spinner *m_spinner;
    BusyLine *m_progress;
};
