#pragma once

#include <QString>

#include <cstdint>

// The stored "Modified" time of a list entry: seconds since 1970-01-01 00:00 UTC.

// 2000-01-01 01:01:01 in local time: what an entry holds until a list file gives it another time.
std::int64_t defaultModifiedTime();

// Local time as "dd/mm/yyyy HH:MM:SS AM" (24-hour clock, then AM or PM). Empty when the time cannot be shown as
// a calendar date.
QString formatModified(std::int64_t time);

// Reads a time back from the text formatModified writes; also takes a 12-hour clock and a date without a time.
// Text that is not such a date-time gives fallback; a year before 1900 gives 0.
std::int64_t parseModified(const QString& text, std::int64_t fallback);
