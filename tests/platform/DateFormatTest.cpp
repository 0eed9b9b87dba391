#include "platform/time/DateFormat.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

class DateFormatTest : public ::testing::Test {
 protected:
  // ctest sets the same zone; this keeps a direct run of the program alike.
  static void SetUpTestSuite() {
    setenv("TZ", "America/Chicago", 1);
    tzset();
  }
};

struct ParseCase {
  const char* text;
  const char* shown;  // formatted with "EEE YYYY-MM-DD HH:NN", or nullptr when refused
};

TEST_F(DateFormatTest, ParsesTheAcceptedFormsAndRefusesEverythingElse) {
  const ParseCase cases[] = {
      {"2026-05-03", "Sun 2026-05-03 00:00"},
      {"2026/05/03", "Sun 2026-05-03 00:00"},
      {"05/03/2026", "Sun 2026-05-03 00:00"},
      {"5/3/2026", "Sun 2026-05-03 00:00"},
      {"2026-5-3", "Sun 2026-05-03 00:00"},
      {"2026-05-03T18:00", "Sun 2026-05-03 18:00"},
      {"2026-05-03T18:00:59", "Sun 2026-05-03 18:00"},
      {"2026-05-03 18:05", "Sun 2026-05-03 18:05"},
      {"05/03/2026 7:30 PM", "Sun 2026-05-03 19:30"},
      {"05/03/2026 7:30pm", "Sun 2026-05-03 19:30"},
      {"2026-05-03 12:00 AM", "Sun 2026-05-03 00:00"},
      {"2026-05-03 12:15 PM", "Sun 2026-05-03 12:15"},
      {"2026-05-03 11:59:30 am", "Sun 2026-05-03 11:59"},
      {"  2026-05-03 18:00 \t", "Sun 2026-05-03 18:00"},
      {"2024-02-29", "Thu 2024-02-29 00:00"},
      {"2026-02-30", nullptr},
      {"2025-02-29", nullptr},
      {"2026-13-01", nullptr},
      {"2026-04-31", nullptr},
      {"13/01/2026", nullptr},
      {"2026-05-03 24:00", nullptr},
      {"2026-05-03 18:60", nullptr},
      {"2026-05-03 13:00 PM", nullptr},
      {"2026-05-03 0:30 AM", nullptr},
      {"2026-05-03 18", nullptr},
      {"2026-05-03T", nullptr},
      {"2026/05/03T18:00", nullptr},
      {"2026-05/03", nullptr},
      {"2026-05-03T18:00:00Z", nullptr},
      {"2026-05-03 18:00 tomorrow", nullptr},
      {"2026-05-0318:00", nullptr},
      {"May 3, 2026", nullptr},
      {"26-05-03", nullptr},
      {"", nullptr},
      {"   ", nullptr},
  };
  for (const auto& c : cases) {
    auto date = parseDate(c.text);
    if (!c.shown) {
      EXPECT_FALSE(date) << c.text;
    } else {
      EXPECT_TRUE(date) << c.text;
      if (date) {
        EXPECT_EQ(formatDate(*date, "EEE YYYY-MM-DD HH:NN"), c.shown) << c.text;
      }
    }
  }
}

// Years of five digits or more are out of what the calendar code can hold.
TEST_F(DateFormatTest, YearsOfFiveDigitsOrMoreAreImpossibleDates) {
  ASSERT_TRUE(makeLocalDate(9999, 12, 31, 23, 59, 59));
  EXPECT_EQ(formatDate(*makeLocalDate(9999, 12, 31, 23, 59, 59), "YYYY-MM-DD HH:NN"), "9999-12-31 23:59");
  for (int year : {10'000, 32'768, 99'999, 2'147'483'647, -10'000, -2'147'483'647 - 1})
    EXPECT_FALSE(makeLocalDate(year, 1, 1)) << year;
}

TEST_F(DateFormatTest, ReadsLocalTimeWithSecondsAcrossTheSpringChange) {
  EXPECT_EQ(parseDate("2026-01-15 06:30:15"), Date{1768480215000});  // CST, UTC-6
  // 02:00 to 03:00 does not exist on 8 March 2026: 01:30 and 03:30 are one hour apart.
  auto before = parseDate("2026-03-08 01:30");
  auto after = parseDate("2026-03-08 03:30");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->ms - before->ms, 3600 * 1000);
}

TEST_F(DateFormatTest, ReadsTheInstantsAroundBothChangesOfOffset) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"2026-03-07 23:59:59", 1772949599},  // CST
      {"2026-03-08 00:00", 1772949600},
      {"2026-03-08 01:59:59", 1772956799},
      {"2026-03-08 03:00", 1772956800},     // CDT: the day is 23 hours long
      {"2026-03-09 00:00", 1773032400},
      {"2026-03-09 12:00", 1773075600},
      {"2026-10-31 23:00", 1793505600},
      {"2026-11-01 00:30", 1793511000},     // still CDT
      {"2026-11-01 03:30", 1793525400},     // CST: the day is 25 hours long
      {"2026-11-02 00:00", 1793599200},
      {"2026-11-02 07:45", 1793627100},
  };
  for (const auto& [text, seconds] : cases) EXPECT_EQ(parseDate(text), Date{seconds * 1000}) << text;
}

// The C library's own reading of a local time, as a reference.
std::optional<std::int64_t> referenceSeconds(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  std::tm tm{};
  if (!strptime(text, "%Y-%m-%d %H:%M:%S", &tm)) return std::nullopt;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (tm.tm_mday != day) return std::nullopt;  // 30 February comes back as a day of March
  return static_cast<std::int64_t>(t);
}

TEST_F(DateFormatTest, AgreesWithTheCLibraryOnEveryHourOfTwoYearsInSeveralZones) {
  // Both changes of offset, their gap and overlap hours, a leap day, and more
  // days than a cache would hold, visited forwards and then again backwards; in
  // zones that change at 02:00, at midnight (Havana) and by half an hour (Lord
  // Howe). TZ changes without tzset(), as mktime follows it by itself.
  std::vector<std::array<int, 3>> days;
  for (int year : {2024, 2026})
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) days.push_back({year, month, day});
  int mismatches = 0;
  std::string first;
  auto check = [&](const char* zone, const std::array<int, 3>& d) {
    for (int hour = 0; hour < 24; ++hour) {
      const auto date = makeLocalDate(d[0], d[1], d[2], hour, 30, 15);
      const auto expected = referenceSeconds(d[0], d[1], d[2], hour, 30, 15);
      if (date.has_value() == expected.has_value() && (!date || date->ms == *expected * 1000)) continue;
      if (mismatches++ == 0)
        first = std::string(zone) + " " + std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" +
                std::to_string(d[2]) + " " + std::to_string(hour) + ":30:15";
    }
  };
  for (const char* zone : {"America/Chicago", "America/Havana", "Australia/Lord_Howe"}) {
    setenv("TZ", zone, 1);
    for (const auto& d : days) check(zone, d);
    for (auto it = days.rbegin(); it != days.rend(); ++it) check(zone, *it);
  }
  setenv("TZ", "America/Chicago", 1);
  tzset();
  EXPECT_EQ(mismatches, 0) << "first at " << first;
}

TEST_F(DateFormatTest, FormatsPatternLettersLongestFirstAndCopiesTheRest) {
  const Date date = *makeLocalDate(2026, 3, 7, 9, 5);
  const std::pair<const char*, const char*> cases[] = {
      {"EEE, MMM D", "Sat, Mar 7"},
      {"MM/DD/YYYY", "03/07/2026"},
      {"YYYYMMDD HHNN", "20260307 0905"},
      {"D MMMM", "7 MarM"},
      {"at HH:NN (M/Y/E)", "at 09:05 (M/Y/E)"},
      {"", ""},
  };
  for (const auto& [pattern, shown] : cases) EXPECT_EQ(formatDate(date, pattern), shown) << pattern;
  EXPECT_EQ(formatDate(Date{-1}, "YYYY-MM-DD HH:NN"), "1969-12-31 17:59");  // before the epoch
}

}  // namespace
}  // namespace platform
