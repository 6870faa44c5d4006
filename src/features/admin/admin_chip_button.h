#pragma once

#include "features/admin/admin_option_sheet.h"

#include <QPushButton>
#include <functional>

class QToolButton;

/// A chip over a list that opens an option sheet: it reads the label of the option in force
/// and, on a click, lets the admin pick another; a pick calls `onPicked` (the caller stores
/// it and passes it back through setCurrent()), a dismissed sheet changes nothing. A chip whose
/// sheet offers nothing opens none: it only shows the filter in force (set elsewhere).
class AdminChipButton : public QPushButton
{
    Q_OBJECT

public:
    struct Setup
    {
        /// Material icon before the label; none when empty.
        QString icon;
        AdminOptionSheet sheet;
        /// The label while no option is in force; empty: the label of the absent key's row.
        QString noneLabel;
        /// Shown chosen while an option other than none is in force.
        bool marksChoice = false;
        /// While an option other than none is in force, the chip ends in a delete mark ("Remove
        /// filter"): a click on it picks none (the absent key) without opening the sheet.
        bool deletable = false;
    };

    AdminChipButton(Setup setup, std::function<void(const AdminFilterKey &)> onPicked,
        QWidget *parent = nullptr);

    /// Shows `key` in force: its option's label, or the key itself when no option has it.
    void setCurrent(const AdminFilterKey &key);
    /// Shows `key` in force under `label` (a name where the key is an id); an empty label
    /// reads as setCurrent(key).
    void setCurrent(const AdminFilterKey &key, const QString &label);
    [[nodiscard]] const AdminFilterKey &current() const { return m_current; }
    /// The sheet's options change (as the list's page names them); the key in force stays.
    void setOptions(AdminFilterOptions options);
    [[nodiscard]] const AdminFilterOptions &options() const { return m_setup.sheet.options; }
    /// Opens the sheet.
    void pick();
    /// The delete mark; null for a chip that has none, hidden while nothing is in force.
    [[nodiscard]] QToolButton *deleteMark() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCurrent();
    [[nodiscard]] bool noneInForce() const;

    Setup m_setup;
    std::function<void(const AdminFilterKey &)> m_onPicked;
    AdminFilterKey m_current;
    QString m_label;
    QToolButton *m_delete = nullptr;
};
