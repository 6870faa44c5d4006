#pragma once

#include "core/providers/provider_container.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class BusyLine;
class QuibButton;
class QShortcut;
class QVBoxLayout;

/// Shows an asynchronous value: a spinner while it loads, the error with "Retry" (when the
/// screen gives a refresh action), or the body built from the data.
///
/// With a refresh action, F5 (while the focus is in the view) and the refresh buttons made by
/// makeRefreshButton() run it, one run at a time, showing progress until it ends: the buttons
/// turn into spinners, or, when none is on screen, a thin bar runs along the view's top.
///
/// This base knows nothing of providers; AsyncValueView<T> feeds it from one.
class AsyncValueViewBase : public QWidget
{
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<>()>;
    enum class Shown { loading, error, data };

    explicit AsyncValueViewBase(Refresh onRefresh = {}, QWidget *parent = nullptr);
    ~AsyncValueViewBase() override;

    void showLoading();
    void showError(const std::exception_ptr &error);
    /// Takes `body`, replacing what was shown. With `keepScroll` the first scroll area of the
    /// new body scrolls to where the one of the previous body was. Showing the body shown
    /// already changes nothing.
    void showData(QWidget *body, bool keepScroll = false);
    /// Keeps `body` when something else replaces it (hidden, for showing again later) instead
    /// of deleting it: a body that lives as long as its page, such as a list whose model
    /// follows the value.
    void keep(QWidget *body);

    /// How a screen words and colours its failures: the text a failure shows, its colour, and
    /// the retry button's label; no icon above the text.
    struct ErrorLook
    {
        std::function<QString(const std::exception_ptr &)> describe;
        QColor color;
        QString retryLabel;
    };
    void setErrorLook(ErrorLook look) { m_look = std::move(look); }
    /// Every load, a refresh or a retry included, shows the spinner in place of what was
    /// shown until it ends, instead of keeping it (for a page that is built anew at each load).
    void setSpinnerOnReload(bool spinner) { m_spinnerOnReload = spinner; }
    [[nodiscard]] bool spinnerOnReload() const { return m_spinnerOnReload; }

    [[nodiscard]] Shown shown() const { return m_shown; }
    /// The data body; null unless data is shown.
    [[nodiscard]] QWidget *body() const;
    /// The text of the error shown; empty unless an error is shown.
    [[nodiscard]] const QString &errorText() const { return m_errorText; }

    [[nodiscard]] bool hasRefresh() const
    {
        return m_onRefresh && (m_rereadsAfterFailure || m_shown != Shown::error);
    }
    /// Whether a failure offers "Retry", F5 and the refresh buttons (the default). Without,
    /// a failure stays until the screen is opened anew, its refresh buttons hidden; a value
    /// shown reads again as usual.
    void setRereadsAfterFailure(bool rereads) { m_rereadsAfterFailure = rereads; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    /// A button that runs the refresh action, for the page header or the app bar; it shows a
    /// spinner while a refresh runs. Null when there is no refresh action. The caller owns it.
    [[nodiscard]] QWidget *makeRefreshButton(QWidget *parent = nullptr);
    /// The keys that refresh: the platform's Refresh keys and F5.
    [[nodiscard]] static QList<QKeySequence> refreshKeys();

public Q_SLOTS:
    /// Runs the refresh action unless one runs already.
    void refresh();

Q_SIGNALS:
    void refreshingChanged(bool refreshing);
    /// After the loading page, the error or a data body took the view's place.
    void shownChanged(AsyncValueViewBase::Shown shown);

protected:
    void resizeEvent(QResizeEvent *event) override;
    /// Replaces the refresh action; the refresh buttons and F5 run the new one from now on.
    void setRefresh(Refresh onRefresh);

private:
    void setContent(QWidget *content, Shown shown);
    void setRefreshing(bool refreshing);
    void updateBusyBar();
    void onShortcut();

    Refresh m_onRefresh;
    std::optional<ErrorLook> m_look;
    QVBoxLayout *m_layout;
    QWidget *m_content = nullptr;
    Shown m_shown = Shown::loading;
    QString m_errorText;
    QList<QPointer<QWidget>> m_kept;
    QPointer<QuibButton> m_retry;
    bool m_refreshing = false;
    bool m_spinnerOnReload = false;
    bool m_rereadsAfterFailure = true;
    /// Along the view's top edge, for a refresh with no button on screen.
    BusyLine *m_busyBar;
    QShortcut *m_shortcut = nullptr;
    QList<QPointer<QWidget>> m_refreshButtons;
};

/// An AsyncValueViewBase that watches one asynchronous provider of the current container and
/// follows it:
/// - loading (first load, or a recompute because a watched provider changed): the spinner;
/// - a refresh or invalidation keeps the data (or error) on screen until the new result
///   (unless setSpinnerOnReload());
/// - a new value builds a new body (keeping the scroll position), a new error shows it, so a
///   refresh that fails shows the error in place of the data.
/// The body is built only when data arrives, and not again while the value stays the same.
/// `build` may return the body shown already (a list whose model it updated, see keep()); the
/// view then stays as it is.
/// `build` takes the value, or the value and the view (to place makeRefreshButton()).
template <typename T> class AsyncValueView : public AsyncValueViewBase
{
public:
    using Build = std::function<QWidget *(const T &, AsyncValueViewBase &)>;

    template <typename F>
    AsyncValueView(const AsyncProvider<T> &provider, F build, Refresh onRefresh = {},
        QWidget *parent = nullptr)
        : AsyncValueViewBase(std::move(onRefresh), parent)
        , m_container(&providers())
        , m_provider(provider)
        , m_build(adapt(std::move(build)))
    {
        m_subscription = m_container->listen(m_provider, [this] { sync(); });
        sync();
    }

    /// Follows `provider` from now on (another key of the same family: a new search or
    /// month), with its refresh action; the one followed so far is let go. Shows the new
    /// provider's state at once, the spinner while it loads.
    void watch(const AsyncProvider<T> &provider, Refresh onRefresh)
    {
        m_provider = provider;
        setRefresh(std::move(onRefresh));
        m_kind = Kind::none;
        m_subscription = m_container->listen(m_provider, [this] { sync(); });
        sync();
    }

private:
    template <typename F> static Build adapt(F build)
    {
        if constexpr (std::is_invocable_v<F &, const T &, AsyncValueViewBase &>) {
            return Build(std::move(build));
        } else {
            return [build = std::move(build)](
                       const T &value, AsyncValueViewBase &) { return build(value); };
        }
    }

    void sync()
    {
        const AsyncValue<T> &value = m_container->read(m_provider);
        if (value.isReloading() && spinnerOnReload()) {
            if (m_kind != Kind::loading) {
                m_kind = Kind::loading;
                m_current = AsyncValue<T>();
                m_currentError = nullptr;
                showLoading();
            }
        } else if (value.hasValue()) {
            if (m_kind == Kind::data && m_current.valueOrNull() == value.valueOrNull()) {
                return;
            }
            const bool keepScroll = m_kind == Kind::data && shown() == Shown::data;
            m_kind = Kind::data;
            m_current = value; // holds the data, so its address stays unique while shown
            m_currentError = nullptr;
            QWidget *body = nullptr;
            try {
                body = m_build(value.value(), *this);
            } catch (...) {
                showError(std::current_exception());
                return;
            }
            showData(body, keepScroll);
        } else if (value.hasError()) {
            if (m_kind == Kind::error && m_currentError == value.error()) {
                return;
            }
            m_kind = Kind::error;
            m_current = AsyncValue<T>();
            m_currentError = value.error();
            showError(value.error());
        } else if (m_kind != Kind::loading) {
            m_kind = Kind::loading;
            m_current = AsyncValue<T>();
            m_currentError = nullptr;
            showLoading();
        }
    }

    enum class Kind { none, loading, data, error };

    ProviderContainer *m_container;
    AsyncProvider<T> m_provider;
    Build m_build;
    Kind m_kind = Kind::none;
    AsyncValue<T> m_current;
    std::exception_ptr m_currentError;
    ProviderSubscription m_subscription;
};

/// Makes an AsyncValueView of `provider` inside `parent`.
template <typename T, typename F>
AsyncValueView<T> *watchAsync(QWidget *parent, const AsyncProvider<T> &provider, F build,
    AsyncValueViewBase::Refresh onRefresh = {})
{
    return new AsyncValueView<T>(provider, std::move(build), std::move(onRefresh), parent);
}

namespace async_view_detail {
template <typename T>
QCoro::Task<> refreshProvider(ProviderContainer *container, AsyncProvider<T> provider)
{
    co_await container->refresh(std::move(provider));
}
} // namespace async_view_detail

/// The usual refresh action: refresh `provider` in the current container and wait for it.
template <typename T> AsyncValueViewBase::Refresh refreshOf(const AsyncProvider<T> &provider)
{
    ProviderContainer *container = &providers();
    return [container, provider] {
        return async_view_detail::refreshProvider<T>(container, provider);
    };
}
