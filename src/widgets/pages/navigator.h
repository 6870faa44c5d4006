#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>
#include <functional>

/// The root page stack. The first page is the auth gate; screens push detail pages on it
/// and may await the result the page pops with.
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    /// Sets the first page; any pages above it are closed.
    void setRoot(QWidget *page);

    /// Shows `page` on top and ends with the result it is popped with (a null QVariant when
    /// it was closed otherwise: back, replaced, popped to the first page, or the stack went).
    QCoro::Task<QVariant> push(QWidget *page);
    /// Shows `page` on top without waiting for its result.
    void open(QWidget *page);
    /// Closes the top page (never the first) with `result`.
    void pop(const QVariant &result = {});
    /// Closes the page holding `page` (the page or a widget inside it) with `result`.
    void popPage(QWidget *page, const QVariant &result = {});
    /// Replaces the top page with `page` (the first page when only it is shown).
    void replace(QWidget *page);
    /// Closes every page above the first.
    void popToFirst();

    /// Asked before the user leaves a page: back, Escape, another destination, signing out,
    /// closing the window. Ends with whether the page may go. The closes above never ask.
    using LeaveGuard = std::function<QCoro::Task<bool>()>;
    /// Installs `guard` for `page` for as long as the page lives.
    void setLeaveGuard(QWidget *page, LeaveGuard guard);
    /// Whether a page above the first has a guard.
    [[nodiscard]] bool hasLeaveGuards() const;
    /// Asks the guards of the pages above the first, the top one first, until one says no;
    /// true when all let go.
    QCoro::Task<bool> mayLeaveAll();
    /// The user leaves the page holding `page` (a back button): it closes once its guard
    /// lets it go.
    void leave(QWidget *page);

    [[nodiscard]] int depth() const { return int(m_pages.size()); }
    [[nodiscard]] QWidget *top() const;
    [[nodiscard]] bool canPop() const { return m_pages.size() > 1; }

Q_SIGNALS:
    void depthChanged(int depth);

private:
    class Route;

    void add(QWidget *page, Route *route);
    void close(int index, const QVariant &result);
    [[nodiscard]] int indexHolding(QWidget *widget) const;
    [[nodiscard]] LeaveGuard guardOf(QWidget *page) const;

    struct Entry
    {
        QPointer<QWidget> page;
        QPointer<Route> route;
    };
    QList<Entry> m_pages;
    QList<std::pair<QPointer<QWidget>, LeaveGuard>> m_guards;
};

/// The navigator of the application window, for the whole process.
[[nodiscard]] Navigator &appNavigator();
/// Whether the application window (and so its navigator) exists.
[[nodiscard]] bool hasAppNavigator();
void setAppNavigator(Navigator *navigator);
/// Shows `page` on top of the application's navigator; without one (no window) it is deleted.
void openOnAppNavigator(QWidget *page);
