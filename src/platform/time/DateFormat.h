#pragma once
// Lenient date reading and pattern formatting, in local time.
#include <optional>
#include <string_view>
#include <string>

#include "platform/data/Value.h"

namespace platform {

// Reads a date with an optional time of day: YYYY-MM-DD, YYYY/MM/DD, MM/DD/YYYY
// and YYYY-MM-DDTHH:MM[:SS], each with an optional HH:MM[:SS] and AM/PM.
// Anything else, or an impossible date, gives nothing.
std::optional<Date> parseDate(std::string_view text);

// Pattern letters: YYYY year, MM two-digit month, MMM English month abbreviation,
// DD two-digit day, D day without leading zero, EEE English weekday abbreviation,
// HH two-digit hour (24 h), NN two-digit minutes; other characters are copied.
std::string formatDate(Date date, std::string_view pattern);

// Local-time construction (month 1-12); nothing for an impossible date (a year
// of five digits or more among them).
std::optional<Date> makeLocalDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace platform
