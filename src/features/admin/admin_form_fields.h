#pragma once

#include "features/admin/admin_date_dialog.h"

#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class FormField;
struct FieldRule;
class QCheckBox;
class QLabel;
class QToolButton;
class QuibButton;

/// A caption above any control of an admin form (a drop-down, a box that opens a picker),
/// with an optional small help line under it. It adds no behaviour to the control; the form's
/// column spaces the blocks.
class LabeledInput : public QWidget
{
    Q_OBJECT

public:
    /// Takes `field`.
    LabeledInput(
        const QString &label, QWidget *field, const QString &help = {}, QWidget *parent = nullptr);

    [[nodiscard]] QLabel *captionLabel() const { return m_caption; }
    [[nodiscard]] QWidget *field() const { return m_field; }
    /// Null without a help line.
    [[nodiscard]] QLabel *helpLabel() const { return m_help; }

private:
    QLabel *m_caption;
    QWidget *m_field;
    QLabel *m_help = nullptr;
};

/// A drop-down over fixed status words ("draft", "published"...), each shown with its first
/// letter in capitals or with a label of its own; the words themselves are what it takes and
/// reports. A value that is not
/// among the options is shown as an extra first entry, so the form shows what it would save
/// rather than an option it would not. Choosing an entry calls `onChanged` with its word.
class StatusDropdown : public QComboBox
{
    Q_OBJECT

public:
    /// `options` holds at least one word; the empty word may be one ("None").
    StatusDropdown(const QString &value, std::function<void(const QString &)> onChanged,
        QStringList options, QWidget *parent = nullptr);

    /// Shows `label` for `word` in place of its capitalised form.
    void setLabel(const QString &word, const QString &label);
    /// Shows `value` as chosen (the caller's value after it stored a choice).
    void setValue(const QString &value);
    /// The word of the entry shown.
    [[nodiscard]] QString value() const;

    /// "draft" reads "Draft", "in_progress" "In_progress"; the empty word reads "—".
    [[nodiscard]] static QString labelFor(const QString &word);

private:
    [[nodiscard]] QString shownAs(const QString &word) const;

    QStringList m_options;
    QHash<QString, QString> m_labels;
    std::function<void(const QString &)> m_onChanged;
};

/// A switch row of a form: a title, an optional grey subtitle under it and a switch at its
/// end; the catalogue's "Featured" row ("Highlight on the site") by default. Toggling (a click
/// anywhere on the row, or Space on the switch) calls `onChanged`.
class FeaturedSwitch : public QWidget
{
    Q_OBJECT

public:
    FeaturedSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);
    /// A row titled `title`, with `subtitle` under it unless that is empty.
    FeaturedSwitch(const QString &title, const QString &subtitle, bool value,
        std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setValue(bool value);
    [[nodiscard]] bool value() const;
    [[nodiscard]] QCheckBox *toggle() const { return m_toggle; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCheckBox *m_toggle;
};

/// How an AdminDateButton reads.
struct AdminDateLook
{
    /// Without a day.
    QString none = QStringLiteral("Choose");
    /// Before the day, or before the stored text it could not read ("Due ").
    QString prefix;
    /// The day's design pattern.
    QString pattern = QStringLiteral("yyyy-MM-dd");
    /// When not empty, a close button with this tooltip stands beside the button while a day
    /// (or a stored text) is set, and removes it.
    QString clearTip;
};

/// A day of an admin form on an outlined button with a calendar icon, which opens the admin
/// date picker. The record's stored text is read as an ISO 8601 date; a text that does not
/// read as one is shown as it is and sent back unchanged until a day is picked or the day is
/// removed, so a save never drops a date the client could not read.
class AdminDateButton : public QWidget
{
    Q_OBJECT

public:
    /// Where the picker opens while the field has no day; today when not given.
    using StartRule = std::function<QDate(QDate today)>;

    using Look = AdminDateLook;

    AdminDateButton(AdminDateBounds bounds, StartRule start = {}, AdminDateLook look = {},
        QWidget *parent = nullptr);

    /// The record's text, as stored; nothing for no day.
    void setStored(const std::optional<QString> &text);
    void setDay(const std::optional<QDate> &day);
    /// The day picked, or read from the stored text.
    [[nodiscard]] std::optional<QDate> day() const { return m_day; }
    /// The stored text that could not be read, while no day replaced it.
    [[nodiscard]] const std::optional<QString> &unread() const { return m_unread; }
    /// What a save sends: the day as "yyyy-MM-dd", else the stored text as it came, else
    /// nothing (null).
    [[nodiscard]] std::optional<QString> sent() const;

    /// Opens the picker on the day, or where the start rule says; a picked day replaces
    /// what the field held, cancelling keeps it.
    void pick();
    void clear();

    [[nodiscard]] QuibButton *button() const { return m_button; }
    /// Null without AdminDateLook::clearTip.
    [[nodiscard]] QToolButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    /// The day was picked or removed.
    void changed();

private:
    void showDay();

    AdminDateBounds m_bounds;
    StartRule m_start;
    Look m_look;
    std::optional<QDate> m_day;
    std::optional<QString> m_unread;
    QuibButton *m_button;
    QToolButton *m_clear = nullptr;
};

namespace admin_fields {

/// The line under a write-only field while the server holds a value for it.
inline const QString kKeepSecret = QStringLiteral("Saved. Leave blank to keep it.");

/// Hides the typed characters (with an eye to show them when `withEye`); no text help that
/// would change what is typed.
void markSecret(FormField *field, bool withEye = false);
/// Offers a numeric keyboard; typed characters are not filtered.
void markNumeric(FormField *field);
/// A number field may be blank or hold a whole number.
[[nodiscard]] FieldRule wholeNumberRule();
/// After a save the server took: a write-only value sent (`sentOne`) is kept there now, so the
/// line under `field` says so, and the field, while it still holds `sent`, is emptied (showing
/// it would only invite a second send).
void secretKept(FormField *field, const QString &sent, bool sentOne);

} // namespace admin_fields
