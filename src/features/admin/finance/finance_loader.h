#pragma once

#include "core/action_runner.h"
#include "features/admin/finance/finance_extras_ui.h"
#include "widgets/async_value_view.h"

#include <QPointer>
#include <QShowEvent>
#include <functional>
#include <optional>

/// Loads a money screen's data when first shown and builds its content; a spinner at every
/// load, the failure with "Try again". F5 and the refresh button reload. Each load is tagged,
/// so a reply older than the newest load is dropped.
template <typename T> class FinanceLoader : public AsyncValueViewBase
{
public:
    using Load = std::function<QCoro::Task<T>()>;
    using Build = std::function<QWidget *(const T &, FinanceLoader<T> &)>;

    FinanceLoader(Load load, Build build, QWidget *parent = nullptr)
        : AsyncValueViewBase({}, parent)
        , m_load(std::move(load))
        , m_build(std::move(build))
    {
        setErrorLook(finance_extras::errorLook());
        setRefresh([this]() -> QCoro::Task<> { co_await loadNow(); });
    }

    /// Loads again from scratch; a load still running is forgotten.
    void reload() { start(false); }

    /// Loads again while the body shown stays, then shows the new body scrolled to where the
    /// reader was: for a change made on the page itself. A failure shows as reload()'s does.
    void reloadInPlace() { start(true); }

    [[nodiscard]] int loadsStarted() const { return m_tag; }
    /// Replies (and failures) that came back, those dropped as too old included.
    [[nodiscard]] int repliesSeen() const { return m_seen; }

protected:
    void showEvent(QShowEvent *event) override
    {
        AsyncValueViewBase::showEvent(event);
        if (!m_started) {
            m_started = true;
            reload();
        }
    }

private:
    void start(bool inPlace)
    {
        QPointer<FinanceLoader<T>> self(this);
        actions::runInBackground(
            QStringLiteral("finance load"), [self, inPlace]() -> QCoro::Task<> {
                if (self) {
                    co_await self->loadNow(inPlace);
                }
            });
    }

    QCoro::Task<> loadNow(bool inPlace = false)
    {
        const int tag = ++m_tag;
        QPointer<FinanceLoader<T>> self(this);
        if (!inPlace) {
            showLoading();
        }
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            value = co_await m_load();
        } catch (...) {
            failure = std::current_exception();
        }
        if (self) {
            ++self->m_seen;
        }
        if (!self || tag != self->m_tag) {
            co_return;
        }
        QWidget *body = nullptr;
        if (!failure) {
            // A reply the screen cannot show fails like a failed read, not as a lasting spinner.
            try {
                body = m_build(*value, *this);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure) {
            showError(failure);
        } else {
            showData(body, inPlace);
        }
    }

    Load m_load;
    Build m_build;
    int m_tag = 0;
    int m_seen = 0;
    bool m_started = false;
};
