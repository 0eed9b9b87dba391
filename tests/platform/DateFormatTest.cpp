#include "platform/time/DateFormat.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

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

TEST_F(DateFormatTest, ReadsLocalTimeWithSecondsAcrossTheSpringChange) {
  EXPECT_EQ(parseDate("2026-01-15 06:30:15"), Date{1768480215000});  // CST, UTC-6
  // 02:00 to 03:00 does not exist on 8 March 2026: 01:30 and 03:30 are one hour apart.
  auto before = parseDate("2026-03-08 01:30");
  auto after = parseDate("2026-03-08 03:30");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(after->ms - before->ms, 3600 * 1000);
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
