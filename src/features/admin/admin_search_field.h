#pragma once

#include <QLineEdit>
#include <chrono>
#include <functional>

class QAction;
class QTimer;

/// The search box of an admin list, bound to the search its list is filtered by. It searches
/// on Enter, or, searching as one types, once typing has paused for kPause; its owner trims and
/// stores the text and passes what is stored back through showStored(). Typing alone, emptying
/// the box included, searches nothing on Enter. The "Clear search" icon shows only while a
/// search is stored; it empties the box and searches with the empty text at once.
class AdminSearchField : public QLineEdit
{
    Q_OBJECT

public:
    using OnSearch = std::function<void(const QString &text)>;
    enum class Searches { onEnter, asYouType };
    /// The pause in typing after which a box searching as one types searches, in every list.
    static constexpr std::chrono::milliseconds kPause { 350 };

    AdminSearchField(const QString &hint, OnSearch onSearch, Searches searches = Searches::onEnter,
        QWidget *parent = nullptr);

    /// Shows the search in force: the box takes it unless it holds it already (blanks aside),
    /// so unsent typing stays while the stored text has not changed.
    void showStored(const QString &stored);

    /// Whether the "Clear search" icon is offered at all (it is by default).
    void setClearable(bool clearable);
    [[nodiscard]] QAction *clearAction() const { return m_clear; }
    /// The pending search's timer; null for a box that searches on Enter. It goes with the
    /// box, so a page closed while it waits stores nothing.
    [[nodiscard]] QTimer *debounceTimer() const { return m_timer; }

private:
    void search(const QString &text);

    OnSearch m_onSearch;
    QAction *m_clear;
    QTimer *m_timer = nullptr;
    bool m_clearable = true;
};
