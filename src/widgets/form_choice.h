#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <utility>

class QComboBox;
class QLabel;

/// A dropdown of a form with its caption above, in the look of FormField. Each entry carries
/// a value; an optional first entry stands for none (an invalid QVariant).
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
    /// The value of the entry shown; invalid for none.
    [[nodiscard]] QVariant value() const;
    /// Called with the value of each entry the user picks.
    void setOnChosen(std::function<void(const QVariant &value)> onChosen);

    [[nodiscard]] QComboBox *box() const { return m_box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_caption;
    QComboBox *m_box;
    std::function<void(const QVariant &)> m_onChosen;
};
