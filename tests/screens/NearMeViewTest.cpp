// Near Me in the sample app: the filter pushed on the first entry, the choice
// and its near-me query, the markers built on every "received", the live
// position marker, the fallback position without a sensor, and the pop-up
// link that opens a listing.
#include "guide/views/NearMeView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/renderers/StyledIconItemRenderer.h"
#include "guide/views/NearMeFilterView.h"
#include "platform/map/MarkerPopup.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using guide::NearMeView;
using platform::GeoPoint;
using platform::MapMarker;
using platform::RecordPtr;
using ::testing::ElementsAre;

// Without a sensor the app uses this point as both the model's position and the map's centre, so
// the first test checks both against it.
constexpr GeoPoint kFallback{29.957597, -90.062853};

class NearMeViewTest : public ::testing::Test {
 protected:
  // The options go in at construction because fx is already built when a test body starts.
  // NearMeWithSensorTest hands in a fix this way.
  explicit NearMeViewTest(support::AppOptions options = {}) : fx(std::move(options)) {}

  NearMeView& open() {
    EXPECT_TRUE(fx.driver().tap("nearMeActionButton"));
    return nearMe();
  }
  // Index 1 is the place just above HomeView, so this finds the view even while the filter or a
  // listing's detail screen covers it. The reference cast throws if another screen stands there,
  // and the reference holds only while the view stays on the stack.
  NearMeView& nearMe() { return dynamic_cast<NearMeView&>(*nav().screenAt(1)); }
  // Chooses row n (from 1) on the filter screen and shows its results.
  void choose(std::size_t row) {
    // choose() works only with the filter on top. A failed ASSERT leaves this helper, not the
    // calling test, which then runs on with the old results.
    ASSERT_EQ(nav().stackClassNames().back(), "NearMeFilterView");
    ASSERT_TRUE(fx.driver().row(row, "catsList"));
    ASSERT_TRUE(fx.driver().tap("showResultsButton"));
  }
  // Read from the markers' pop-ups in marker order, so comparing this with names() checks the
  // count and the order of the markers as well as their texts.
  std::vector<std::string> titles() {
    std::vector<std::string> out;
    for (auto& poi : nearMe().pois()) out.push_back(poi->popupTitle());
    return out;
  }
  static std::vector<std::string> names(const platform::RecordList& list) {
    std::vector<std::string> out;
    for (auto& r : list) out.push_back(r->get("LocationName1").toText());
    return out;
  }
  // Taps the marker, then its "Go to Location" link.
  void followLink(MapMarker& marker) {
    ASSERT_TRUE(marker.tap());
    auto* field = dynamic_cast<platform::RichText*>(marker.popupContent());
    ASSERT_NE(field, nullptr);
    // The pop-up found from its content must belong to the tapped marker. Otherwise the link
    // followed below could be the one of a marker opened earlier.
    ASSERT_EQ(platform::MarkerPopup::holding(field)->marker(), &marker);
    ASSERT_TRUE(field->tapLink(0));
    fx.driver().settle();
  }
  // Looked up on each call rather than kept in a member, because one test stops and starts the app
  // and a reference taken before that would be stale.
  platform::ScreenNavigator& nav() { return *fx.app().findAs<platform::ScreenNavigator>("rightNav"); }
  platform::Button& showResults() { return *nav().activeScreen()->findAs<platform::Button>("showResultsButton"); }

  support::AppFixture fx;
  guide::LocationModel& model() { return fx.model(); }
};

TEST_F(NearMeViewTest, TheFirstEntryPushesTheFilterAndItsChoiceShowsTheListingsWithinAMileOfTheFallback) {
  // The view is kept by reference so that its address can be compared after the filter has been
  // pushed and popped.
  NearMeView& view = open();
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "NearMeView", "NearMeFilterView"));
  EXPECT_EQ(nav().changes().back().describe(), "push NearMeView -> NearMeFilterView (slide cover up 300ms)");
  EXPECT_TRUE(model().nearMeFiltered);
  // No sensor: the fallback point is the model's position and the map's centre.
  EXPECT_EQ(model().currentLatLng, kFallback);
  EXPECT_EQ(view.map().center(), kFallback);
  EXPECT_EQ(view.map().zoom(), 16);

  EXPECT_EQ(nav().activeScreen()->title(), "Near Me Filters");
  EXPECT_FALSE(showResults().enabled());
  EXPECT_TRUE(fx.driver().sees("[-] Show Results"));
  // Driver rows count from 1, so row 4 is nearMeFilters[3], the fourth flag in the list below.
  ASSERT_TRUE(fx.driver().row(4, "catsList"));  // Attractions
  EXPECT_TRUE(showResults().enabled());
  std::vector<bool> chosen;
  for (auto& option : model().nearMeFilters) chosen.push_back(option->get("selected").asBool());
  EXPECT_THAT(chosen, ElementsAre(false, false, false, true, false));
  // Moving to row 2 and back to row 4 must leave the flag at index 1 false again, which shows that
  // a new choice clears the previous one.
  ASSERT_TRUE(fx.driver().row(2, "catsList"));  // one choice at a time
  ASSERT_TRUE(fx.driver().row(4, "catsList"));
  EXPECT_EQ(model().nearMeFilters[1]->get("selected").asBool(), false);

  ASSERT_TRUE(fx.driver().tap("showResultsButton"));
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "NearMeView"));
  EXPECT_EQ(nav().changes().back().describe(), "pop NearMeFilterView -> NearMeView (slide cover down 300ms)");
  EXPECT_EQ(&nearMe(), &view);  // kept while covered
  EXPECT_EQ(model().nearMeCategory, "attractions");
  EXPECT_EQ(model().getCurrentToDoSection()->get("name").asText(), "attractions");
  EXPECT_EQ(model().getCurrentToDoSection()->get("currentDistance").asReal(), 1);

  ASSERT_FALSE(model().attractions.empty());
  // Compares addresses: the view points at the model's own attractions list, not at a copy of it.
  EXPECT_EQ(view.currentMapLocations(), &model().attractions);
  EXPECT_EQ(titles(), names(model().attractions));
  // Within a mile; a listing without coordinates has no distance and its marker stands at 0, 0.
  int unplaced = 0;
  // Markers and listings share their index, so pois()[i] is the marker of attractions[i].
  for (std::size_t i = 0; i < model().attractions.size(); ++i) {
    const RecordPtr& r = model().attractions[i];
    if (r->has("distance")) {
      EXPECT_LE(r->get("distance").asReal(), 1.0) << r->get("LocationName1").toText();
    } else {
      ++unplaced;
      EXPECT_EQ(view.pois()[i]->position(), (GeoPoint{0, 0}));
    }
  }
  // Guards the branch above: if the sample had no listing without coordinates, the check of the 0,
  // 0 position would never run.
  EXPECT_GT(unplaced, 0);
  // One shape for each listing and nothing more, as there is no live marker without a sensor.
  EXPECT_EQ(view.map().shapes().size(), model().attractions.size());
  EXPECT_TRUE(fx.driver().sees("Lumock Museum of Curiosit...\n"));  // 28 characters, shown as 25 and "..."
  EXPECT_FALSE(fx.driver().sees("Drausk Gallery"));                // 29 miles off
}

TEST_F(NearMeViewTest, EachPopupLinkOpensItsOwnListingEvenAtTheSamePosition) {
  open();
  choose(4);
  const auto& pois = nearMe().pois();
  // Both start at pois.size(), which stands for "not found". The outer loop tests second as well,
  // since the break leaves only the inner loop.
  std::size_t first = pois.size(), second = pois.size();
  for (std::size_t i = 0; i < pois.size() && second == pois.size(); ++i)
    for (std::size_t j = i + 1; j < pois.size(); ++j)
      if (pois[i]->position() == pois[j]->position()) {
        first = i;
        second = j;
        break;
      }
  ASSERT_LT(second, pois.size()) << "the sample guide holds two attractions at one spot";

  // Both markers of the pair are tried. A link that found its listing by position would open the
  // same one twice and fail for one of them.
  for (std::size_t i : {second, first}) {
    SCOPED_TRACE(i);
    // An event is planted first, so the null expected below proves that following the link cleared
    // it.
    model().selectedEventObject = platform::Record::make();
    followLink(*nearMe().pois()[i]);
    EXPECT_EQ(model().selectedLocationObject, model().attractions[i]);
    EXPECT_EQ(model().selectedEventObject, nullptr);
    EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "NearMeView", "LocationDetailView"));
    EXPECT_TRUE(nav().changes().back().usedDefault);
    ASSERT_TRUE(fx.driver().tap("backButton"));
    // The marker count must be unchanged after coming back, because the next pass indexes pois()
    // again.
    EXPECT_EQ(nearMe().pois().size(), model().attractions.size());
  }
}

TEST_F(NearMeViewTest, ALaterNearMeScreenPushesNoFilterAndShowsNoMarkersUntilTheFilterApplies) {
  open();
  choose(1);
  ASSERT_FALSE(nearMe().pois().empty());
  // Going back from Near Me drops the view, so the open() below makes a new one, while the model
  // keeps the category chosen before.
  ASSERT_TRUE(fx.driver().back());
  NearMeView& again = open();
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "NearMeView"));
  EXPECT_TRUE(again.pois().empty());

  ASSERT_TRUE(fx.driver().tap("filterButton"));
  EXPECT_EQ(nav().changes().back().describe(), "push NearMeView -> NearMeFilterView (slide cover up 300ms)");
  // The stored choice stands: the button is enabled, yet no row shows as selected.
  EXPECT_TRUE(showResults().enabled());
  auto& list = *nav().activeScreen()->findAs<platform::List>("catsList");
  EXPECT_EQ(list.selectedIndex(), -1);
  for (auto* r : list.renderers())
    EXPECT_EQ(dynamic_cast<guide::StyledIconItemRenderer&>(*r).iconDisplay().source(),
              guide::StyledIconItemRenderer::UNSELECTED_IMAGE);
  // No row is tapped here, so the restaurants chosen on the earlier visit are what gets applied.
  ASSERT_TRUE(fx.driver().tap("showResultsButton"));
  EXPECT_EQ(titles(), names(model().restaurants));
  // Two empty lists would also have matched in the line above.
  EXPECT_FALSE(titles().empty());
}

// Setting fix gives the app a sensor that already has a position, so the map can centre on it at
// the first entry.
support::AppOptions withFix() {
  support::AppOptions options;
  options.fix = GeoPoint{29.9516, -90.0712};
  return options;
}

class NearMeWithSensorTest : public NearMeViewTest {
 protected:
  NearMeWithSensorTest() : NearMeViewTest(withFix()) {}
};

TEST_F(NearMeWithSensorTest, TheMapCentresOnThePositionAndTheLiveMarkerFollowsItAcrossRebuilds) {
  NearMeView& view = open();
  EXPECT_EQ(view.map().center(), (GeoPoint{29.9516, -90.0712}));
  EXPECT_EQ(view.map().zoom(), 16);
  choose(1);
  EXPECT_EQ(view.geoPoi(), nullptr);  // made at the first update it hears

  ASSERT_TRUE(fx.driver().position(29.955, -90.065));
  ASSERT_NE(view.geoPoi(), nullptr);
  // The pointer is copied so that later checks can tell a marker that was moved from one that was
  // replaced.
  auto geoPoi = view.geoPoi();
  EXPECT_EQ(geoPoi->position(), (GeoPoint{29.955, -90.065}));
  EXPECT_TRUE(geoPoi->usesDefaultPin());
  EXPECT_TRUE(fx.driver().sees("(marker at 29.955, -90.065)"));
  ASSERT_TRUE(fx.driver().position(29.956, -90.066));
  EXPECT_EQ(view.geoPoi(), geoPoi);
  EXPECT_EQ(geoPoi->position(), (GeoPoint{29.956, -90.066}));
  EXPECT_EQ(view.map().center(), (GeoPoint{29.9516, -90.0712}));  // the centre does not follow
  // The tap is accepted, yet the live marker opens no pop-up.
  EXPECT_TRUE(geoPoi->tap());
  EXPECT_FALSE(view.map().popup().isOpen());

  // A query of another screen rebuilds the markers; the live marker stays.
  const std::size_t before = view.pois().size();
  // A pop-up is opened on purpose, so that the rebuild can be seen to close it.
  view.pois().front()->openPopup();
  // Narrowing the distance from 1 to 0.25 makes the query return fewer restaurants. The smaller
  // marker count then proves that the view rebuilt although it did not start the query itself.
  model().getCurrentToDoSection()->set("currentDistance", 0.25);
  model().getRestaurants();
  fx.driver().settle();
  EXPECT_LT(view.pois().size(), before);
  EXPECT_EQ(titles(), names(model().restaurants));
  EXPECT_FALSE(view.map().popup().isOpen());
  ASSERT_TRUE(fx.driver().tap("filterButton"));
  choose(4);
  EXPECT_EQ(titles(), names(model().attractions));
  const auto& shapes = view.map().shapes();
  // Exactly one: the rebuilds neither dropped the live marker nor added it a second time.
  EXPECT_EQ(std::count(shapes.begin(), shapes.end(), geoPoi), 1);
  // The extra shape is the live marker, which is on the map but not among pois().
  EXPECT_EQ(shapes.size(), model().attractions.size() + 1);
}

TEST_F(NearMeViewTest, ASensorWithoutAPositionLeavesTheMapUncentredAndTheCategoryUnlimited) {
  fx.stop();
  // The sensor is swapped while the app is stopped, so the app starts with one that is present but
  // has no position yet. That is a different case from having no sensor, where the fallback
  // applies.
  fx.device.setPositionSensor(std::make_unique<platform::PositionSensor>(fx.loop));
  fx.start();
  NearMeView& view = open();
  EXPECT_EQ(view.map().center(), (GeoPoint{}));
  EXPECT_FALSE(model().currentLatLng.has_value());
  choose(4);
  // The first test leaves this listing out as too far from the fallback. With no position to
  // measure from, the one-mile limit removes nothing.
  EXPECT_THAT(names(model().attractions), ::testing::Contains("Drausk Gallery"));
  EXPECT_EQ(titles(), names(model().attractions));
  ASSERT_TRUE(fx.driver().position(29.95, -90.06));
  EXPECT_EQ(view.geoPoi(), nullptr);  // this screen never follows the sensor
}

}  // namespace
