#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class QAbstractButton;
class QHBoxLayout;

/// A filter's key: absent stands for "no filter" (the chip usually labelled "All").
using AdminFilterKey = std::optional<QString>;
/// The chips of a filter bar, in the order shown: each key with its label.
using AdminFilterOptions = QList<std::pair<AdminFilterKey, QString>>;

/// One row of choice chips over a list, scrolling sideways when it is wider than the page.
/// The chip whose key equals the selected one is shown chosen (an absent key equals an absent
/// selection). A click, or Space on the focused chip, calls `onSelected` with the chip's key,
/// also for the chip already chosen; the bar keeps no choice of its own: the caller stores the
/// key and passes it back through setSelected().
class AdminFilterBar : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kHeight = 44;

    AdminFilterBar(AdminFilterOptions options, AdminFilterKey selected,
                   std::function<void(const AdminFilterKey &)> onSelected,
                   QWidget *parent = nullptr);

    void setSelected(const AdminFilterKey &selected);
    [[nodiscard]] const AdminFilterKey &selected() const { return m_selected; }
    /// The chips in the order of the options.
    [[nodiscard]] const QList<QAbstractButton *> &chips() const { return m_chips; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSelected();

    AdminFilterOptions m_options;
    AdminFilterKey m_selected;
    std::function<void(const AdminFilterKey &)> m_onSelected;
    QList<QAbstractButton *> m_chips;
};
