#pragma once

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;

/// A caption above any control of an admin form (a drop-down, a box that opens a picker),
/// with an optional small help line under it. It adds no behaviour to the control; the form's
/// column spaces the blocks.
class LabeledInput : public QWidget
{
    Q_OBJECT

public:
    /// Takes `field`.
    LabeledInput(const QString &label, QWidget *field, const QString &help = {},
                 QWidget *parent = nullptr);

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
/// letter in capitals; the words themselves are what it takes and reports. A value that is not
/// among the options is shown as an extra first entry, so the form shows what it would save
/// rather than an option it would not. Choosing an entry calls `onChanged` with its word.
class StatusDropdown : public QComboBox
{
    Q_OBJECT

public:
    /// `options` holds at least one word and no empty one.
    StatusDropdown(const QString &value, std::function<void(const QString &)> onChanged,
                   QStringList options, QWidget *parent = nullptr);

    /// Shows `value` as chosen (the caller's value after it stored a choice).
    void setValue(const QString &value);
    /// The word of the entry shown.
    [[nodiscard]] QString value() const;

    /// "draft" reads "Draft", "in_progress" "In_progress"; the empty word reads "—".
    [[nodiscard]] static QString labelFor(const QString &word);

private:
    QStringList m_options;
    std::function<void(const QString &)> m_onChanged;
};

/// The "Featured" row of a catalogue form: title, "Highlight on the site" and a switch at its
/// end. Toggling (a click anywhere on the row, or Space on the switch) calls `onChanged`.
class FeaturedSwitch : public QWidget
{
    Q_OBJECT

public:
    FeaturedSwitch(bool value, std::function<void(bool)> onChanged, QWidget *parent = nullptr);

    void setValue(bool value);
    [[nodiscard]] bool value() const;
    [[nodiscard]] QCheckBox *toggle() const { return m_toggle; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCheckBox *m_toggle;
};
