/*
 * Builds the whole feed as a JSON array in memory, then writes it beside the target and renames it
 * into place. Remainders of the event number n decide which fields are missing, empty or of
 * another type, while Random supplies the headline words and part of each date. The draws come in
 * loop order from one generator seeded by the count, so adding or removing a draw changes the
 * events after it.
 */
#include "EventFeedGenerator.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "Random.h"

namespace {

const std::vector<std::string> kWhat{"Porch Concert", "Kite Day", "Cook-Off", "Lantern Parade", "Jazz Night",
                                     "Ghost Walk", "Open Studios", "River Run", "Book Fair", "Brass Ball"};
const std::vector<std::string> kWhere{"Saltreed", "Ferrowharf", "Bellhollow", "Tidewell", "Orvane Park",
                                      "the Lantern Quarter"};

// The start text of event n: one of several date forms, or an unreadable one.
std::string startText(uint32_t n, Random& rng) {
  using namespace std::chrono;
  // Offsets run from 0 to 719 days, so the last possible date is 2027-12-21. For n = 20, 740 plus
  // a draw of 0 to 6 wraps to 20 to 26, which is 21 to 27 January 2026.
  year_month_day day{sys_days{year{2026} / January / 1} + days{(n * 37 + rng.below(7)) % 720}};
  int y = static_cast<int>(day.year());
  unsigned m = static_cast<unsigned>(day.month());
  unsigned d = static_cast<unsigned>(day.day());
  unsigned hour = 9 + static_cast<unsigned>(rng.below(12));
  char text[40];
  switch (n % 5) {
    case 0: std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:00:00", y, m, d, hour); break;
    case 1: std::snprintf(text, sizeof text, "%04d-%02u-%02u", y, m, d); break;
    case 2: std::snprintf(text, sizeof text, "%04d/%02u/%02u", y, m, d); break;
    // Hours run from 9 to 20, so 12 stays 12 PM, 13 becomes 1 PM and no hour 0 arises.
    case 3: std::snprintf(text, sizeof text, "%02u/%02u/%04d %u:30 %s", m, d, y, hour > 12 ? hour - 12 : hour,
                          hour >= 12 ? "PM" : "AM"); break;
    default: std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:15", y, m, d, hour); break;
  }
  return text;
}

}  // namespace

std::optional<std::string> generateEventFeed(uint32_t count, const std::filesystem::path& target) {
  Random rng(count + 7);
  nlohmann::json feed = nlohmann::json::array();
  for (uint32_t n = 0; n < count; ++n) {
    nlohmann::json event;
    uint32_t id = 1000 + n;
    event["id"] = n % 3 == 1 ? nlohmann::json(std::to_string(id)) : nlohmann::json(id);
    // Tested first, so an event matching both remainders has no start: n = 11 is undated, n = 13
    // reads TBA.
    if (n % 23 == 11) {
      // undated
    } else if (n % 29 == 13) {
      event["start"] = "TBA";
    } else {
      event["start"] = startText(n, rng);
    }
    if (n % 31 != 7) {
      uint32_t category = 1 + n % 9;
      event["categoryID"] = n % 4 == 2 ? nlohmann::json(std::to_string(category)) : nlohmann::json(category);
    }
    const std::string& what = rng.pick(kWhat);
    const std::string& where = rng.pick(kWhere);
    event["headline"] = what + " in " + where;
    event["subtitle"] = "Number " + std::to_string(n + 1) + " of the season";
    event["link"] = n % 2 == 0 ? "http://www.event" + std::to_string(id) + ".example" : "";
    event["body"] = n % 6 == 5 ? "" : "<p>" + what + " &mdash; all welcome &amp; free entry.</p>";
    // Text in every case: empty for n = 0, "0" for n = 1 and "27" for n = 2, from 1 + 26 % 600.
    event["locationID"] = n % 3 == 0 ? "" : n % 3 == 1 ? "0" : std::to_string(1 + (n * 13) % 600);
    feed.push_back(std::move(event));
  }
  std::filesystem::path temporary = target.string() + ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << feed.dump(1) << '\n';
    if (!out) return "cannot write " + temporary.string();
  }
  std::error_code ec;
  std::filesystem::rename(temporary, target, ec);
  if (ec) return target.string() + ": " + ec.message();
  return std::nullopt;
}
