// velmora-guidegen: generated guides and event feeds.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "ChildProcess.h"
#include "GuideDatabase.h"
#include "TempFolder.h"

namespace {

TEST(GuideGenTest, GeneratesTheListingsWithEveryFilterNarrowing) {
  TempFolder folder;
  auto [status, error] = ChildProcess::run({VELMORA_GUIDEGEN, "1200", (folder / "guide.db").string()});
  ASSERT_EQ(status, 0) << error;
  GuideDatabase db(folder / "guide.db");
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM locations"), 1200);
  // Six views of 150 make 900 if no listing is shared, which leaves part of the 1200 for unnamed
  // and closed ones.
  expectNamedListingsInEveryView(db, 150);
  expectEachListingOnceInEveryView(db);
  expectEveryFilterOptionNarrows(db);
  // The generated guide must also hold irregular rows: listings without a name, with an open
  // status other than 1, and with a latitude stored as text. typeof() looks at the stored value,
  // not at the column's declared type.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM locations WHERE LocationName1 IS NULL"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM locations WHERE OpenStatusID <> 1"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM locations WHERE typeof(GeoLatitude) = 'text'"), 0);
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM mytrips"), 0);
}

// Two separate runs must agree, so the content may depend on the count alone and not on time or a
// random seed.
TEST(GuideGenTest, SameCountGivesTheSameGuide) {
  TempFolder folder;
  for (const char* name : {"a.db", "b.db"}) {
    ASSERT_EQ(ChildProcess::run({VELMORA_GUIDEGEN, "300", (folder / name).string()}).first, 0);
  }
  GuideDatabase a(folder / "a.db");
  GuideDatabase b(folder / "b.db");
  // Sorted by key, so the comparison does not depend on the order in which rows are stored.
  const std::string all = "SELECT * FROM locations ORDER BY LocationID";
  EXPECT_EQ(a.rows(all), b.rows(all));
  const std::string links = "SELECT * FROM restaurantcuisines ORDER BY LocationID, CuisineID";
  EXPECT_EQ(a.rows(links), b.rows(links));
}

TEST(GuideGenTest, WritesAnEventsFeed) {
  TempFolder folder;
  auto [status, error] = ChildProcess::run({VELMORA_GUIDEGEN, "--events", "60", (folder / "events.json").string()});
  ASSERT_EQ(status, 0) << error;
  std::ifstream in(folder / "events.json");
  // With exceptions turned off, a missing or malformed file gives a discarded value, which fails
  // the is_array() check.
  auto feed = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(feed.is_array());
  ASSERT_EQ(feed.size(), 60u);
  // Each comparison adds 0 or 1. The feed has to mix its events: some with a text id, some without
  // a start, and some whose locationID is neither empty nor "0".
  int textIds = 0, undated = 0, tied = 0;
  for (const auto& event : feed) {
    EXPECT_TRUE(event["headline"].is_string() && event["locationID"].is_string());
    textIds += event["id"].is_string();
    undated += !event.contains("start");
    tied += event["locationID"] != "" && event["locationID"] != "0";
  }
  EXPECT_GT(textIds, 0);
  EXPECT_GT(undated, 0);
  EXPECT_GT(tied, 0);
}

TEST(GuideGenTest, RefusesBadArguments) {
  TempFolder folder;
  // No arguments, a negative count, a count that is no number, and --events without an output
  // file: each is a usage error with status 2.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {VELMORA_GUIDEGEN}, {VELMORA_GUIDEGEN, "-5", (folder / "x.db").string()},
           {VELMORA_GUIDEGEN, "many", (folder / "x.db").string()}, {VELMORA_GUIDEGEN, "--events", "3"}}) {
    EXPECT_EQ(ChildProcess::run(args).first, 2);
  }
}

}  // namespace
