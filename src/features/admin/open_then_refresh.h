#pragma once

#include "core/providers/provider_container.h"

#include <functional>
#include <vector>

class QWidget;

/// What a closed page makes load again: one provider, one member of a family, or every
/// member of a family.
class Invalidation
{
public:
    template <typename T>
    Invalidation(const AsyncProvider<T> &provider) // NOLINT: converts on purpose
        : m_run([provider](ProviderContainer &container) { container.invalidate(provider); })
    { }
    template <typename T, typename A>
    Invalidation(const FutureFamily<T, A> &family) // NOLINT: converts on purpose
        : m_run([&family](ProviderContainer &container) { container.invalidate(family); })
    { }

    void operator()(ProviderContainer &container) const { m_run(container); }

private:
    std::function<void(ProviderContainer &)> m_run;
};

/// Shows `page` on top of the application's pages and, once it is gone (closed, or replaced by
/// another page), invalidates `invalidations`, whatever became of the screen that opened it.
/// Without an application window the page is deleted.
void openThenRefresh(QWidget *page, std::vector<Invalidation> invalidations);

template <typename... P>
requires(sizeof...(P) > 0) void openThenRefresh(QWidget *page, const P &...providers)
{
    openThenRefresh(page, std::vector<Invalidation> { Invalidation(providers)... });
}

/// As openThenRefresh(), but invalidates only when the page closes with the result true (a
/// page that changed something says so); back, or any other result, changes nothing.
void openThenRefreshOnTrue(QWidget *page, std::vector<Invalidation> invalidations);

/// Shows `page` on top of the application's pages and, once it is gone, calls `after` with
/// whether it closed with the result true, while `owner` still exists.
void openThen(QWidget *page, QObject *owner, std::function<void(bool changed)> after);
