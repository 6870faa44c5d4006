#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

/// A status word of the server: the kind the client knows it as, `E::Unknown` for a word it
/// does not know, and always the word as sent, which is what is shown.
template <typename E> struct StatusWord
{
    E kind = E::Unknown;
    QString text;

    [[nodiscard]] bool is(E known) const { return kind == known; }

    /// `sent` looked up among the words the client knows.
    [[nodiscard]] static StatusWord of(
        const QString &sent, std::initializer_list<std::pair<const char *, E>> known)
    {
        for (const auto &[word, kind] : known) {
            if (sent == QLatin1String(word)) {
                return { kind, sent };
            }
        }
        return { E::Unknown, sent };
    }

    friend bool operator==(const StatusWord &, const StatusWord &) = default;
};
