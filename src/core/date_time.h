#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <optional>

/// What an ISO 8601 text holds: a calendar date alone, or a date with a time of day.
struct IsoDateTime
{
    /// The date as written, never moved through a time zone.
    QDate date;
    /// The instant in local time; invalid when the text was a date alone.
    QDateTime instant;

    [[nodiscard]] bool hasTime() const { return instant.isValid(); }
};

/// The one ISO 8601 reader of the client. Takes "2026-03-04", or a date and a time joined by
/// "T" or a space ("2026-03-04T10:20", "2026-03-04 10:20:30"), seconds with a fraction
/// (".123456"; digits past milliseconds are dropped), then "Z", an offset ("+03:00", "+0300",
/// "+03") or nothing (local time). Surrounding blanks are ignored; anything else gives nothing.
[[nodiscard]] std::optional<IsoDateTime> readIso8601(QStringView text);

/// The instant in local time; a date alone reads as local midnight of that date.
[[nodiscard]] std::optional<QDateTime> readIsoDateTime(QStringView text);

/// The calendar date as written (also of a date-time text), with no time zone conversion.
[[nodiscard]] std::optional<QDate> readIsoDate(QStringView text);

/// Local time conversions stop looking the system zone up again each time (the C library does
/// that when TZ is unset, a file check per date read): the process keeps the zone it started
/// in. Called once at start, before any other thread.
void keepStartZone();
