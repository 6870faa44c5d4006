#pragma once

class QUrl;

/// Which addresses may leave the application for the browser (or the mail program).
enum class LinkPolicy {
    /// http or https with a host.
    web,
    /// A web address, or a mailto: address.
    webOrMail,
    /// A web address, or a webcal: address with a host (a calendar entry to subscribe to).
    webOrCalendar,
    /// A page where the member types payment details: https with a host; plain http only to
    /// this machine (development and test servers).
    paymentPage,
};

/// Whether `url` is an http or https address with a host.
[[nodiscard]] bool isWebAddress(const QUrl &url);
/// Whether `policy` lets `url` be opened.
[[nodiscard]] bool isOpenable(const QUrl &url, LinkPolicy policy);
/// Hands `url` to the system's browser (or mail program) when `policy` allows it; false when
/// refused or when the system could not open it.
bool openExternal(const QUrl &url, LinkPolicy policy = LinkPolicy::web);
