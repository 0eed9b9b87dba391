// A visitor's whole road through the sample guide, as typed at the terminal:
// the menu, "Places To Dine", the filter screen on the first visit, Apply with
// a neighbourhood, a cuisine and a distance, the narrowed rows, a listing's
// detail screen, saving it to My Trips, finding it there after a restart of
// the app on the same storage, and removing it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

support::AppOptions nearTheCentre() {
  support::AppOptions options;
  options.fix = platform::GeoPoint::of(29.9576, -90.0628);
  return options;
}

// Runs each command line and fails on the first that does not go through.
void run(platform::Driver& driver, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    auto result = driver.run(line);
    ASSERT_TRUE(result.ok) << line << ": " << result.error << "\n" << driver.screenText();
  }
}

TEST(VisitorScenarioTest, BrowsesFiltersSavesAndFindsTheListingAgainAfterARestart) {
  support::AppFixture fx(nearTheCentre());
  auto& model = fx.model();
  auto& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");

  run(fx.driver(), {"menu", "tap Things To Do", "tap Places To Dine", "wait 500"});
  EXPECT_EQ(nav.stackClassNames(), (std::vector<std::string>{"DiningListView", "ToDoFilterView"}));
  ASSERT_NE(model.getCurrentToDoSection(), nullptr);
  EXPECT_EQ(model.getCurrentToDoSection()->get("name").asText(), "dining");
  EXPECT_TRUE(fx.driver().sees("Dining Filters"));

  // One neighbourhood, the cuisine of its first listing, two miles.
  run(fx.driver(), {"tap Neighborhood", "tap Lantern Quarter", "back", "tap Cuisine", "tap Steakhouse", "back",
                    "slide distanceSlider 3"});
  EXPECT_TRUE(fx.driver().sees("Distance from Current Location: 2 miles"));
  run(fx.driver(), {"tap Apply"});
  EXPECT_EQ(nav.stackClassNames(), (std::vector<std::string>{"DiningListView"}));

  // Every row is in the neighbourhood, serves steak and lies within 2 miles, in name order.
  ASSERT_FALSE(model.restaurants.empty());
  std::string previous;
  for (const auto& row : model.restaurants) {
    EXPECT_EQ(row->get("neighborhood").asRecord()->get("Neighborhood").asText(), "Lantern Quarter");
    bool steak = false;
    for (const auto& cuisine : *row->get("cuisines").asList())
      steak = steak || cuisine.asRecord()->get("CuisineName").asText() == "Steakhouse";
    EXPECT_TRUE(steak) << row->get("LocationName1").asText();
    if (row->has("distance")) {
      EXPECT_LE(row->get("distance").asReal(), 2.0);
    }
    std::string name = row->get("LocationName1").asText();
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_LE(previous, name);
    previous = name;
  }
  const auto listing = model.restaurants[0];
  const std::string name = listing->get("LocationName1").asText();
  EXPECT_TRUE(fx.driver().sees(name));

  // The detail screen, saved to My Trips.
  run(fx.driver(), {"row 1"});
  EXPECT_EQ(model.selectedLocationObject, listing);
  EXPECT_TRUE(fx.driver().sees("Detail"));
  EXPECT_TRUE(fx.driver().sees("Neighborhood: Lantern Quarter"));
  run(fx.driver(), {"tap Add To My Trips"});
  EXPECT_TRUE(fx.driver().sees("Remove From My Trips"));

  run(fx.driver(), {"back", "menu", "tap My Trips", "wait 500"});
  EXPECT_EQ(nav.activeScreen()->className(), "MyTripsView");
  EXPECT_TRUE(fx.driver().sees(name));

  // The saved item outlives the run.
  fx.restart();
  auto& nav2 = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  run(fx.driver(), {"menu", "tap My Trips", "wait 500"});
  EXPECT_EQ(nav2.activeScreen()->className(), "MyTripsView");
  ASSERT_TRUE(fx.driver().sees(name)) << fx.driver().screenText();

  run(fx.driver(), {"row 1"});
  EXPECT_TRUE(fx.driver().sees("Remove From My Trips"));
  run(fx.driver(), {"tap Remove From My Trips"});
  EXPECT_TRUE(fx.driver().sees("Add To My Trips"));
  run(fx.driver(), {"back"});
  EXPECT_EQ(nav2.activeScreen()->className(), "MyTripsView");
  EXPECT_FALSE(fx.driver().sees(name));
}

}  // namespace
