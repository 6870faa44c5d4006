#pragma once

#include <QString>
#include <cstddef>
#include <initializer_list>
#include <utility>

/// A status word of the server: the kind the client knows it as, `E::Unknown` for a word it
/// does not know, and always the word as sent, which is what is shown (never dropped).
template <typename E> struct StatusWord
{
    E kind = E::Unknown;
    QString text;

    [[nodiscard]] bool is(E known) const { return kind == known; }

    /// `sent` looked up among the (word, kind) pairs the client knows.
    [[nodiscard]] static StatusWord of(
        const QString &sent, std::initializer_list<std::pair<const char *, E>> known)
    {
        return lookUp(sent, known.begin(), known.end());
    }
    template <std::size_t N>
    [[nodiscard]] static StatusWord of(
        const QString &sent, const std::pair<const char *, E> (&known)[N])
    {
        return lookUp(sent, known, known + N);
    }

    friend bool operator==(const StatusWord &, const StatusWord &) = default;

private:
    [[nodiscard]] static StatusWord lookUp(const QString &sent,
        const std::pair<const char *, E> *first, const std::pair<const char *, E> *last)
    {
        for (; first != last; ++first) {
            if (sent == QLatin1String(first->first)) {
                return { first->second, sent };
            }
        }
        return { E::Unknown, sent };
    }
};
