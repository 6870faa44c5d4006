#pragma once

#include "widgets/pages/page_scaffold.h"
#include "widgets/quib/quib_button.h"

#include <QPointer>

class AsyncValueViewBase;
struct DbInfo;

/// "Database": the database's health, the schema changes waiting to be applied, the backups
/// made from the app and the changes applied so far; applies the pending changes and makes a
/// full backup, one action at a time.
class AdminDatabaseScreen : public PageScaffold
{
    Q_OBJECT

public:
    explicit AdminDatabaseScreen(QWidget *parent = nullptr);

    [[nodiscard]] AsyncValueViewBase &view() const { return *m_view; }
    /// Null while nothing is pending or nothing is shown.
    [[nodiscard]] QuibButton *applyButton() const { return m_apply; }
    [[nodiscard]] QuibButton *backupButton() const { return m_backup; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

private:
    QWidget *build(const DbInfo &info);
    void apply(qsizetype count);
    void backup();
    void setBusy(bool busy);

    AsyncValueViewBase *m_view = nullptr;
    QPointer<QuibButton> m_apply;
    QPointer<QuibButton> m_backup;
    bool m_busy = false;
};
