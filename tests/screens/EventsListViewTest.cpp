// The events list of the sample app: the feed's rows, the back button, and a
// tap that selects the event and looks up its listing only when it names one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"
#include "support/ListRows.h"

namespace {

using platform::Record;
using ::testing::ElementsAre;

// The navigator and the model are references into the app fixture, so the fixture has to stay
// declared before them.
class EventsListViewTest : public ::testing::Test {
 protected:
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

TEST_F(EventsListViewTest, ShowsTheFeedAndGoesBack) {
  nav.pushScreen("EventsListView");
  fx.driver().settle();
  EXPECT_EQ(nav.activeScreen()->title(), "Events");
  std::vector<std::string> headlines;
  // The expected texts follow the model's own order, so the comparison checks the row order too.
  // The check for emptiness below keeps two empty lists from passing as equal.
  for (auto& event : model.eventsJSON) headlines.push_back(event->get("headline").asText());
  ASSERT_FALSE(headlines.empty());
  EXPECT_EQ(support::rowTexts(*nav.activeScreen()->findAs<platform::List>("list")), headlines);

  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView"));
}

TEST_F(EventsListViewTest, InPlaceOfTheHomeScreenTheMenuButtonShowsInsteadOfBack) {
  // Opened through the menu, the list replaces the home screen and is alone on the stack. With
  // nothing to go back to, the tap on the back button has to fail.
  ASSERT_TRUE(fx.driver().run("menu"));
  ASSERT_TRUE(fx.driver().run("tap Things To Do"));
  ASSERT_TRUE(fx.driver().run("tap Events"));
  ASSERT_TRUE(fx.driver().run("wait 500"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("EventsListView"));
  EXPECT_FALSE(fx.driver().tap("backButton"));
  ASSERT_TRUE(fx.driver().menu());
  EXPECT_EQ(fx.app().currentState(), "menu");
}

TEST_F(EventsListViewTest, TapSelectsTheEventAndAsksForItsListingOnlyWhenItNamesOne) {
  // Added before the list screen is made; it guarantees a row for the "-" case, an event that
  // lacks the key altogether.
  model.eventsJSON.add(Record::make({{"id", 900}, {"headline", "No Venue Key"}}));
  // "9999" names a listing that the lookup does not find, while an empty text, "0" and a missing
  // key count as naming none. All four end with no listing selected.
  const struct {
    const char* locationID;  // the tapped event's, "-" for none
    std::int64_t listing;    // the listing selected once the lookup answered, 0 none
  } cases[] = {{"1003", 1003}, {"1092", 1092}, {"9999", 0}, {"", 0}, {"0", 0}, {"-", 0}};

  nav.replaceScreen("EventsListView");
  fx.driver().settle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locationID);
    std::size_t row = 0;
    // The "-" case looks for the missing key itself, the others compare the value as text. If
    // nothing matches, the row ends at the list's size and the check below stops the test before
    // it is used as an index.
    while (row < model.eventsJSON.size() &&
           (c.locationID == std::string("-") ? model.eventsJSON[row]->has("locationID")
                                             : model.eventsJSON[row]->get("locationID").toText() != c.locationID))
      ++row;
    ASSERT_LT(row, model.eventsJSON.size());
    // With a listing already selected, the null seen right after the tap proves that the tap
    // clears the old one.
    model.selectedLocationObject = model.allLocations[0];  // left by an earlier screen

    ASSERT_TRUE(nav.activeScreen()->findAs<platform::List>("list")->tapRow(row));
    EXPECT_EQ(model.selectedEventObject, model.eventsJSON[row]);
    EXPECT_EQ(model.selectedLocationObject, nullptr);
    EXPECT_THAT(nav.stackClassNames(), ElementsAre("EventsListView", "LocationDetailView"));
    EXPECT_TRUE(nav.changes().back().usedDefault);

    // The checks above run before the lookup has answered; only after settling may the listing be
    // filled in.
    fx.driver().settle();
    EXPECT_EQ(model.selectedLocationObject ? model.selectedLocationObject->get("LocationID").asInt() : 0, c.listing);
    nav.popScreen();
    fx.driver().settle();
  }
}

}  // namespace
