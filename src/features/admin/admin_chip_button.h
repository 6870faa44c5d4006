#pragma once

#include "features/admin/admin_option_sheet.h"

#include <QPushButton>
#include <functional>

/// A chip over a list that opens an option sheet: it reads the label of the option in force
/// and, on a click, lets the admin pick another; a pick calls `onPicked` (the caller stores
/// it and passes it back through setCurrent()), a dismissed sheet changes nothing.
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
    };

    AdminChipButton(Setup setup, std::function<void(const AdminFilterKey &)> onPicked,
                    QWidget *parent = nullptr);

    /// Shows `key` in force: its option's label, or the key itself when no option has it.
    void setCurrent(const AdminFilterKey &key);
    [[nodiscard]] const AdminFilterKey &current() const { return m_current; }
    /// The sheet's options change (as the list's page names them); the key in force stays.
    void setOptions(AdminFilterOptions options);
    /// Opens the sheet.
    void pick();

private:
    void showCurrent();

    Setup m_setup;
    std::function<void(const AdminFilterKey &)> m_onPicked;
    AdminFilterKey m_current;
};
