#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;

namespace form_choice {

/// Shows the entry of `box` that holds `value`. A value no entry holds is shown as an extra
/// entry labelled `label`, inserted at `position`, so a form shows what it will send back
/// rather than a choice it would not send; the extra entry of an earlier value goes first.
/// Reports nothing: only the user's picks count as choices.
void holdValue(QComboBox *box, const QVariant &value, const QString &label, int position);
/// Whether the entry at `index` is such an extra entry.
[[nodiscard]] bool isExtra(const QComboBox *box, int index);
/// Leaves the wheel to the page around `box` until the user focuses it (a click or Tab): a
/// scroll over a form must not silently change a value it saves.
void leaveWheelToPage(QComboBox *box);

} // namespace form_choice

/// A dropdown of a form with its caption above, in the look of FormField (no caption when it
/// is empty). Each entry carries a value; an optional first entry stands for none (an invalid
/// QVariant).
class FormChoice : public QWidget
{
    Q_OBJECT

public:
    using Entries = QList<std::pair<QString, QVariant>>;

    explicit FormChoice(const QString &caption, QWidget *parent = nullptr);

    /// Replaces the entries, `none` first unless it is empty; shows the first entry.
    void setEntries(const QString &none, const Entries &entries);
    /// Shows the entry holding `value`, else the first one.
    void select(const QVariant &value);
    /// Shows the entry holding `value`; a stored value no entry holds shows as an extra entry
    /// labelled `label` (after none), and stays the value until the user picks another.
    /// An invalid `value` shows none.
    void hold(const QVariant &value, const QString &label);
    /// The value of the entry shown; invalid for none.
    [[nodiscard]] QVariant value() const;
    /// Called with the value of each entry the user picks.
    void setOnChosen(std::function<void(const QVariant &value)> onChosen);

    [[nodiscard]] QComboBox *box() const { return m_box; }

private:
    QLabel *m_caption;
    QComboBox *m_box;
    bool m_hasNone = false;
    std::function<void(const QVariant &)> m_onChosen;
};
