#pragma once

#include <QString>
#include <utility>

/// A status the client tells apart as `Kind`, with the server's word kept for display: a word
/// the client does not know reads `Kind::Unknown` and is still shown as sent, never dropped.
template <typename Kind> struct StatusWord
{
    Kind kind = Kind::Unknown;
    QString text;

    /// `text` read against `known` (word, kind) pairs.
    template <std::size_t N>
    [[nodiscard]] static StatusWord read(
        QString text, const std::pair<const char *, Kind> (&known)[N])
    {
        for (const auto &[word, kind] : known) {
            if (text == QLatin1String(word)) {
                return { kind, std::move(text) };
            }
        }
        return { Kind::Unknown, std::move(text) };
    }

    [[nodiscard]] bool is(Kind other) const { return kind == other; }
    friend bool operator==(const StatusWord &, const StatusWord &) = default;
};
