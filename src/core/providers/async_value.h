#pragma once

#include <exception>
#include <memory>
#include <utility>

/// The state of an asynchronous provider: loading, data or error, and whether a reload
/// runs while the previous data (or error) is still shown.
template <typename T> class AsyncValue
{
public:
    /// Plain loading: nothing to show yet.
    AsyncValue() = default;

    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_value = std::make_shared<const T>(std::move(value));
        v.m_loading = false;
        return v;
    }

    static AsyncValue error(std::exception_ptr error)
    {
        AsyncValue v;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }

    /// The same data or error, marked as reloading.
    [[nodiscard]] AsyncValue reloading() const
    {
        AsyncValue v = *this;
        v.m_loading = true;
        return v;
    }

    /// True while a computation runs, with or without earlier data.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    /// A reload runs while earlier data or an earlier error stays readable.
    [[nodiscard]] bool isReloading() const { return m_loading && (m_value || m_error); }
    [[nodiscard]] bool hasValue() const { return bool(m_value); }
    [[nodiscard]] bool hasError() const { return bool(m_error); }
    /// Only valid when hasValue().
    [[nodiscard]] const T &value() const { return *m_value; }
    [[nodiscard]] const T *valueOrNull() const { return m_value.get(); }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }

private:
    std::shared_ptr<const T> m_value; // shared so copies of long lists stay cheap
    std::exception_ptr m_error;
    bool m_loading = true;
};
