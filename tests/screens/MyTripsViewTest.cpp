// My Trips in the sample app: saved listings and events in the order saved,
// the rebuild on every activation and every "mytripsupdated", and the taps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"
#include "support/ListRows.h"

namespace {

using ::testing::ElementsAre;

class MyTripsViewTest : public ::testing::Test {
 protected:
  platform::List& list() { return *nav.activeScreen()->findAs<platform::List>("myTripsList"); }
  std::string nameOf(std::int64_t locationID) {
    for (auto& listing : model.allLocations)
      if (listing->get("LocationID").asInt() == locationID) return listing->get("LocationName1").asText();
    return "<no listing " + std::to_string(locationID) + ">";
  }

  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

TEST_F(MyTripsViewTest, ListsSavedItemsInOrderAndOpensThem) {
  model.addToMyTrips(1001, "dining");
  model.addToMyTrips(1003, "dining", 101);  // an event saved with its listing
  model.addToMyTrips(2003, "accommodations");
  nav.replaceScreen("MyTripsView");
  fx.driver().settle();
  EXPECT_EQ(nav.activeScreen()->title(), "My Trips");
  EXPECT_THAT(support::rowTexts(list()),
              ElementsAre(nameOf(1001), "Lantern Quarter Porch Concerts", nameOf(2003)));

  // The event row: the event with no earlier listing, then its own listing.
  model.selectedLocationObject = model.allLocations[0];
  ASSERT_TRUE(list().tapRow(1));
  EXPECT_EQ(model.selectedEventObject, model.myTrips[1]);
  EXPECT_EQ(model.selectedLocationObject, nullptr);
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("MyTripsView", "LocationDetailView"));
  fx.driver().settle();
  ASSERT_NE(model.selectedLocationObject, nullptr);
  EXPECT_EQ(model.selectedLocationObject->get("LocationID").asInt(), 1003);

  // Made anew on the way back: empty until the rebuild answers.
  nav.popScreen();
  EXPECT_EQ(list().rowCount(), 0u);
  fx.driver().settle();
  ASSERT_EQ(list().rowCount(), 3u);

  // A listing row: that listing, no event.
  ASSERT_TRUE(list().tapRow(2));
  EXPECT_EQ(model.selectedLocationObject, model.myTrips[2]);
  EXPECT_EQ(model.selectedEventObject, nullptr);
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("MyTripsView", "LocationDetailView"));

  // Everything removed while the detail screen is on top: an empty list on return.
  model.removeFromMyTrips(1001);
  model.removeFromMyTrips(1003, 101);
  model.removeFromMyTrips(2003);
  nav.popScreen();
  fx.driver().settle();
  EXPECT_EQ(list().rowCount(), 0u);
}

TEST_F(MyTripsViewTest, FollowsEveryRebuildOfTheSavedList) {
  nav.replaceScreen("MyTripsView");
  fx.driver().settle();
  EXPECT_EQ(list().rowCount(), 0u);
  model.addToMyTrips(1002, "dining");
  model.getAllMyTrips();
  fx.driver().settle();
  EXPECT_THAT(support::rowTexts(list()), ElementsAre(nameOf(1002)));
}

}  // namespace
