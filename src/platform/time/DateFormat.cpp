#include "platform/time/DateFormat.h"

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <string>

namespace platform {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  bool atEnd() const { return i_ == s_.size(); }
  char peek() const { return atEnd() ? '\0' : s_[i_]; }

  // Between min and max digits as a number; nothing (and no progress) otherwise.
  std::optional<int> number(std::size_t min, std::size_t max) {
    std::size_t n = 0;
    int value = 0;
    while (n < max && i_ + n < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + n])))
      value = value * 10 + (s_[i_ + n++] - '0');
    if (n < min || (i_ + n < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + n])))) return std::nullopt;
    i_ += n;
    return value;
  }
  std::size_t digitRun() const {
    std::size_t n = 0;
    while (i_ + n < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + n]))) ++n;
    return n;
  }
  bool take(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  // The word (given in capitals), in any case.
  bool takeWord(std::string_view word) {
    if (s_.size() - i_ < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (std::toupper(static_cast<unsigned char>(s_[i_ + k])) != word[k]) return false;
    i_ += word.size();
    return true;
  }
  bool skipBlanks() {
    std::size_t from = i_;
    while (!atEnd() && isBlank(s_[i_])) ++i_;
    return i_ > from;
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

struct Fields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// YYYY-MM-DD, YYYY/MM/DD or MM/DD/YYYY (month and day may have one digit).
// Sets isoDash for the YYYY-MM-DD form, the one that may go on with 'T'.
bool readDay(Scanner& in, Fields& f, bool& isoDash) {
  if (in.digitRun() == 4) {
    f.year = *in.number(4, 4);
    char sep = in.peek();
    if (sep != '-' && sep != '/') return false;
    in.take(sep);
    auto month = in.number(1, 2);
    if (!month || !in.take(sep)) return false;
    auto day = in.number(1, 2);
    if (!day) return false;
    f.month = *month;
    f.day = *day;
    isoDash = sep == '-';
    return true;
  }
  auto month = in.number(1, 2);
  if (!month || !in.take('/')) return false;
  auto day = in.number(1, 2);
  if (!day || !in.take('/')) return false;
  auto year = in.number(4, 4);
  if (!year) return false;
  f.month = *month;
  f.day = *day;
  f.year = *year;
  return true;
}

// HH:MM[:SS] with an optional AM or PM (12 AM is midnight, 12 PM noon).
bool readTime(Scanner& in, Fields& f) {
  auto hour = in.number(1, 2);
  if (!hour || !in.take(':')) return false;
  auto minute = in.number(2, 2);
  if (!minute) return false;
  if (in.take(':')) {
    auto second = in.number(2, 2);
    if (!second) return false;
    f.second = *second;
  }
  f.hour = *hour;
  f.minute = *minute;
  in.skipBlanks();
  bool am = in.takeWord("AM");
  bool pm = !am && in.takeWord("PM");
  if (am || pm) {
    if (f.hour < 1 || f.hour > 12) return false;
    f.hour = f.hour % 12 + (pm ? 12 : 0);
  }
  return true;
}

std::tm localTime(Date date) {
  std::int64_t seconds = date.ms / 1000 - (date.ms % 1000 < 0 ? 1 : 0);
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// mktime on the fields as given; nothing for a day that does not exist.
std::optional<std::time_t> localTimeOf(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  tm.tm_wday = -1;  // mktime sets it on success
  std::time_t t = std::mktime(&tm);
  // A day that does not exist (30 February) comes back normalised to another.
  if (tm.tm_wday < 0 || tm.tm_year != year - 1900 || tm.tm_mon != month - 1 || tm.tm_mday != day)
    return std::nullopt;
  return t;
}

// The zone's reading of one instant: its local fields and UTC offset.
std::optional<std::tm> localFields(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::nullopt;
  return tm;
}

// One calendar day of the local zone. An ordinary day has one UTC offset from a
// day before it to a day after it, so each of its local times names exactly one
// instant, its midnight plus the time of day: what mktime gives, found without
// it (mktime may look at the zone file on every call). Any other day (a change
// of offset near it, or a date that does not exist) goes to mktime every time.
struct LocalDay {
  std::int64_t key = std::numeric_limits<std::int64_t>::min();
  bool ordinary = false;
  std::time_t midnight = 0;
};

void readDay(LocalDay& slot, int year, int month, int day) {
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                         std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return;
  constexpr std::time_t kDay = 24 * 3600;
  const auto utcMidnight = static_cast<std::time_t>(
      std::chrono::sys_seconds{std::chrono::sys_days{date}}.time_since_epoch().count());
  const auto guess = localFields(utcMidnight);
  if (!guess) return;
  const long offset = guess->tm_gmtoff;
  const std::time_t midnight = utcMidnight - offset;
  const auto start = localFields(midnight);
  if (!start || start->tm_gmtoff != offset || start->tm_year != year - 1900 || start->tm_mon != month - 1 ||
      start->tm_mday != day || start->tm_hour != 0 || start->tm_min != 0 || start->tm_sec != 0)
    return;
  for (std::time_t probe : {midnight - kDay, midnight + kDay - 1, midnight + 2 * kDay}) {
    const auto near = localFields(probe);
    if (!near || near->tm_gmtoff != offset) return;
  }
  slot.ordinary = true;
  slot.midnight = midnight;
}

struct LocalDayCache {
  static constexpr std::size_t kSlots = 4096;  // direct-mapped by day: about eleven years
  std::array<LocalDay, kSlots> days;
  std::optional<std::string> zone;  // the TZ the days were read in
};

const LocalDay& localDay(int year, int month, int day) {
  thread_local std::unique_ptr<LocalDayCache> cache;
  const char* zone = std::getenv("TZ");
  if (!cache || cache->zone.has_value() != (zone != nullptr) || (zone && *cache->zone != zone)) {
    // mktime follows a change of TZ; localtime_r needs telling.
    tzset();
    if (!cache) cache = std::make_unique<LocalDayCache>();
    cache->days.fill(LocalDay{});
    cache->zone = zone ? std::optional<std::string>(zone) : std::nullopt;
  }
  const std::int64_t key = (static_cast<std::int64_t>(year) * 12 + (month - 1)) * 31 + (day - 1);
  LocalDay& slot = cache->days[static_cast<std::size_t>(key) % LocalDayCache::kSlots];
  if (slot.key != key) {
    slot = LocalDay{};
    slot.key = key;
    readDay(slot, year, month, day);
  }
  return slot;
}

}  // namespace

std::optional<Date> makeLocalDate(int year, int month, int day, int hour, int minute, int second) {
  // A year of five digits or more is out of the calendar's range and the milliseconds' too.
  if (year < -9999 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  std::time_t t = 0;
  if (const LocalDay& local = localDay(year, month, day); local.ordinary) {
    t = local.midnight + hour * 3600 + minute * 60 + second;
  } else if (auto exact = localTimeOf(year, month, day, hour, minute, second)) {
    t = *exact;
  } else {
    return std::nullopt;
  }
  return Date{static_cast<std::int64_t>(t) * 1000};
}

std::optional<Date> parseDate(std::string_view text) {
  Scanner in(text);
  in.skipBlanks();
  Fields f;
  bool isoDash = false;
  if (!readDay(in, f, isoDash)) return std::nullopt;
  bool tee = isoDash && in.take('T');
  bool blank = !tee && in.skipBlanks();
  if ((tee || (blank && !in.atEnd())) && !readTime(in, f)) return std::nullopt;
  in.skipBlanks();
  if (!in.atEnd()) return std::nullopt;
  return makeLocalDate(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::string formatDate(Date date, std::string_view pattern) {
  const std::tm tm = localTime(date);
  std::string out;
  std::size_t i = 0;
  auto at = [&](std::string_view letters) {
    if (pattern.substr(i, letters.size()) != letters) return false;
    i += letters.size();
    return true;
  };
  char year[16];
  std::snprintf(year, sizeof year, "%04d", tm.tm_year + 1900);
  while (i < pattern.size()) {
    if (at("YYYY")) out += year;
    else if (at("MMM")) out += kMonths[static_cast<std::size_t>(tm.tm_mon)];
    else if (at("MM")) out += twoDigits(tm.tm_mon + 1);
    else if (at("DD")) out += twoDigits(tm.tm_mday);
    else if (at("D")) out += std::to_string(tm.tm_mday);
    else if (at("EEE")) out += kWeekdays[static_cast<std::size_t>(tm.tm_wday)];
    else if (at("HH")) out += twoDigits(tm.tm_hour);
    else if (at("NN")) out += twoDigits(tm.tm_min);
    else out += pattern[i++];
  }
  return out;
}

}  // namespace platform
