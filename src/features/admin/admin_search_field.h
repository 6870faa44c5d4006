#pragma once

#include <QLineEdit>
#include <chrono>
#include <functional>
#include <optional>

class QTimer;

/// The search box of an admin list. It searches with the typed text once typing has paused
/// for the debounce time, or, without one, on Enter (and when the box is emptied). Its owner
/// trims and stores the text.
class AdminSearchField : public QLineEdit
{
    Q_OBJECT

public:
    using OnSearch = std::function<void(const QString &text)>;

    AdminSearchField(const QString &hint, OnSearch onSearch,
                     std::optional<std::chrono::milliseconds> debounce = std::nullopt,
                     QWidget *parent = nullptr);

    /// The pending search's timer; null for a box that searches on Enter. It goes with the
    /// box, so a page closed while it waits stores nothing.
    [[nodiscard]] QTimer *debounceTimer() const { return m_timer; }

private:
    OnSearch m_onSearch;
    QTimer *m_timer = nullptr;
};
