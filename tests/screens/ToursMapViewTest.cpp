// The tour route map on the sample "treme" tour (5 stops, 9 route points): the
// route and numbered stops, the labels and the previous/next controls, the
// pop-up that opens once the tiles are ready, marker taps, the stop link, the
// live position marker from half a second on, and stale labels after the stop
// screen moved the model's stop.
#include "guide/views/ToursMapView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/models/ToursModel.h"
#include "platform/map/MarkerPopup.h"
#include "platform/map/RouteLine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using guide::ToursMapView;
using guide::ToursModel;
using platform::GeoPoint;
using platform::Record;
using platform::Value;
using platform::ValueList;
using ::testing::ElementsAre;

// Opens the route map of a tour and checks that the labels and controls, the open pop-up and the
// stop index in the shared ToursModel agree, or differ where the map is meant to be stale. open()
// fills the model before it pushes the map, and shown() gathers the visible state into one tuple
// to compare. Model indexes start at 0, while labels and shown() count stops from 1. Some tests
// write to the model directly, so the fixture's destructor resets it to keep a changed tour from
// reaching the next test.
class ToursMapViewTest : public ::testing::Test {
 protected:
  explicit ToursMapViewTest(support::AppOptions options = {}) : fx(std::move(options)) {}
  ~ToursMapViewTest() override { ToursModel::reset(); }

  // Pushes the map of the tour at stop index `stop`; settle: let the tiles load.
  ToursMapView& open(std::uint32_t stop = 0, bool settle = true) {
    tours().selectedTour = "treme";
    tours().selectedStopID = stop;
    nav().pushScreen("ToursMapView");
    if (settle) fx.driver().settle();
    return view();
  }
  // The cast to a reference throws std::bad_cast if another screen is active, so a wrong screen
  // fails the test at once.
  ToursMapView& view() { return dynamic_cast<ToursMapView&>(*nav().activeScreen()); }
  ToursModel& tours() { return ToursModel::getInstance(); }
  platform::ScreenNavigator& nav() { return *fx.app().findAs<platform::ScreenNavigator>("rightNav"); }
  std::string label(const char* id) { return view().findAs<platform::Label>(id)->text(); }
  std::string stopTitle(std::size_t i) { return tours().selectedTourStops().at(i)->get("title").asText(); }
  GeoPoint stopPoint(std::size_t i) {
    auto stop = tours().selectedTourStops().at(i);
    return *GeoPoint::from(stop->get("lat"), stop->get("lng"));
  }
  // The stop label, the number label, previous and next enabled, the stop whose pop-up is open (0 = none).
  std::tuple<std::string, std::string, bool, bool, std::size_t> shown() {
    auto& map = view().map();
    std::size_t open = 0;
    // Markers are matched by address, and the result counts from 1 so that 0 can mean no pop-up.
    for (std::size_t i = 0; i < view().pois().size(); ++i)
      if (map.popup().marker() == view().pois()[i].get()) open = i + 1;
    return {label("stopLabel"), label("numberLabel"), view().prevEnabled(), view().nextEnabled(), open};
  }
  void tapLink() {
    // The ASSERT macros need a void method; a failed one leaves this helper, not the calling test.
    auto* field = dynamic_cast<platform::RichText*>(view().map().popup().content());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->tapLink(0));
    fx.driver().settle();
  }

  support::AppFixture fx;
};

TEST_F(ToursMapViewTest, ArrivingShowsTheRouteAndStopsWithTheFirstStopCurrentAndItsPopupOpenOnceTilesAreReady) {
  // Not settled, so the checks up to the next settle() see the map before its tiles are ready.
  ToursMapView& map = open(0, false);
  EXPECT_EQ(map.title(), "Map");
  EXPECT_TRUE(map.keepAlive());
  auto& shapes = map.map().shapes();
  // One route line plus five stop markers, with the route first in the list.
  ASSERT_EQ(shapes.size(), 6u);
  auto* route = dynamic_cast<platform::RouteLine*>(shapes[0].get());
  ASSERT_NE(route, nullptr);
  EXPECT_EQ(route->points().size(), 9u);
  EXPECT_EQ(route->lineColor(), 0x4588C5u);
  EXPECT_EQ(route->lineAlpha(), 0.7);
  EXPECT_EQ(route->lineThickness(), 3);
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(map.pois()[k]->icon(), "assets/map/MarkerImg" + std::to_string(k + 1) + ".png");
    EXPECT_EQ(map.pois()[k]->popupTitle(), stopTitle(k));
    EXPECT_EQ(map.pois()[k]->position(), stopPoint(k));
  }
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(0), "1 of 5 Stops", false, true, 0u));
  EXPECT_EQ(map.map().center(), stopPoint(0));
  const int zoom = map.map().zoom();

  fx.driver().settle();  // tiles ready: stop 1's pop-up opens
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(0), "1 of 5 Stops", false, true, 1u));
  EXPECT_EQ(map.map().zoom(), zoom);  // the screen never sets one
  EXPECT_TRUE(fx.driver().sees("[-] prevButton"));
  EXPECT_TRUE(fx.driver().sees("Go to this Stop >"));
}

TEST_F(ToursMapViewTest, APopupClosedBeforeTheTilesAreReadyKeepsThemFromOpeningOne) {
  ToursMapView& map = open(0, false);
  // The tap opens stop 2's pop-up ahead of the tiles. Closing it clears the selection but leaves
  // stop 2 current, and the tiles, once ready, open nothing, so the last value of shown() stays 0.
  ASSERT_TRUE(map.pois()[1]->tap());
  EXPECT_TRUE(map.poiSelected());
  ASSERT_TRUE(map.map().popup().close());
  EXPECT_FALSE(map.poiSelected());
  fx.driver().settle();
  EXPECT_TRUE(map.map().tilesReady());
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(1), "2 of 5 Stops", true, true, 0u));
}

TEST_F(ToursMapViewTest, MarkerTapsAndPreviousAndNextMoveTheCurrentStopWithinTheTour) {
  ToursMapView& map = open(1);
  ASSERT_TRUE(map.pois()[4]->tap());
  EXPECT_EQ(tours().selectedStopID, 4u);
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(4), "5 of 5 Stops", true, false, 5u));
  EXPECT_EQ(map.map().center(), stopPoint(4));

  ASSERT_TRUE(fx.driver().tap("prevButton"));
  EXPECT_EQ(tours().selectedStopID, 3u);
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(3), "4 of 5 Stops", true, true, 4u));
  EXPECT_EQ(map.map().center(), stopPoint(3));
  // Three steps from index 3 reach 0, where the control is disabled and a further tap is refused.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(fx.driver().tap("prevButton"));
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(0), "1 of 5 Stops", false, true, 1u));
  EXPECT_FALSE(fx.driver().tap("prevButton"));
  ASSERT_TRUE(fx.driver().tap("nextButton"));
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(1), "2 of 5 Stops", true, true, 2u));
}

TEST_F(ToursMapViewTest, TheStopLinkOpensItsStopAndStaleControlsStepFromTheModelsStopWithoutLeavingTheTour) {
  ToursMapView& map = open(0);
  ASSERT_TRUE(map.pois()[2]->tap());
  tours().selectedStopID = 0;  // the link reads its own pop-up, not the model
  tapLink();
  EXPECT_EQ(tours().selectedStopID, 2u);
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "ToursMapView", "ToursDetailView"));
  EXPECT_TRUE(nav().changes().back().usedDefault);

  // The stop screen stepped on to the last stop; back on the same map, the labels are stale.
  tours().selectedStopID = 4;
  ASSERT_TRUE(nav().popScreen());
  fx.driver().settle();
  // The same map object comes back and nothing has refreshed it: it shows stop 3 while the model
  // holds index 4.
  ASSERT_EQ(&view(), &map);
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(2), "3 of 5 Stops", true, true, 3u));
  tapLink();  // the stale pop-up's link opens the stop of that pop-up
  EXPECT_EQ(tours().selectedStopID, 2u);
  tours().selectedStopID = 4;
  ASSERT_TRUE(nav().popScreen());
  fx.driver().settle();
  // Next from the last stop stays on it, and so does previous from the first.
  ASSERT_TRUE(fx.driver().tap("nextButton"));
  EXPECT_EQ(tours().selectedStopID, 4u);
  // A step from the label's stop 3 would have shown stop 4. The step starts from the model's index
  // 4, is held there, and brings the labels up to date.
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(4), "5 of 5 Stops", true, false, 5u));
  // Shows a middle stop again, so the labels are stale once more when the model is moved to 0.
  ASSERT_TRUE(map.pois()[2]->tap());
  tours().selectedStopID = 0;
  ASSERT_TRUE(fx.driver().tap("prevButton"));
  EXPECT_EQ(tours().selectedStopID, 0u);
  EXPECT_EQ(shown(), std::make_tuple(stopTitle(0), "1 of 5 Stops", false, true, 1u));
}

TEST_F(ToursMapViewTest, ATourOfOneStopDisablesBothControlsAndStopsPastSeventeenTakeTheDefaultPin) {
  // 1 is the tour with no neighbour on either side; 18 is the first count past the seventeen
  // numbered pins.
  for (std::size_t count : {1u, 18u}) {
    SCOPED_TRACE(count);
    ValueList stops;
    for (std::size_t k = 0; k < count; ++k)
      stops.emplace_back(Record::make({{"title", "Stop " + std::to_string(k + 1)}, {"lat", 29.95 + 0.001 * k}, {"lng", -90.06}}));
    auto tour = Record::make({{"route", Value(ValueList{})}, {"stops", Value(std::move(stops))}});
    // Replaces the whole tours data in memory with a single tour, whose route is empty, so the map
    // has to cope without route points.
    tours().jsonObject = Value(Record::make({{"tours", Value(Record::make({{"short", Value(tour)}}))}}));
    tours().selectedTour = "short";
    tours().selectedStopID = 0;
    nav().pushScreen("ToursMapView");
    fx.driver().settle();
    ASSERT_EQ(view().pois().size(), count);
    EXPECT_EQ(view().prevEnabled(), false);
    EXPECT_EQ(view().nextEnabled(), count > 1);
    EXPECT_EQ(label("numberLabel"), "1 of " + std::to_string(count) + " Stops");
    // Looks at the last marker: stop 1 has its own pin, stop 18 takes the default.
    EXPECT_EQ(view().pois()[count - 1]->usesDefaultPin(), count > 17);
    // Popped so that the next pass pushes its map from the home screen again.
    nav().popScreen();
  }
}

support::AppOptions withFix() {
  support::AppOptions options;
  // The position has to be in the options, because the base fixture hands them to the app fixture
  // when it is constructed.
  options.fix = GeoPoint{29.9612, -90.0631};
  return options;
}

class ToursMapWithSensorTest : public ToursMapViewTest {
 protected:
  ToursMapWithSensorTest() : ToursMapViewTest(withFix()) {}
};

TEST_F(ToursMapWithSensorTest, FromHalfASecondOnTheLiveMarkerFollowsThePositionAndLocButtonCentresOnIt) {
  ToursMapView& map = open(0);
  ASSERT_TRUE(fx.driver().tap("locButton"));
  // 499 ms here and 1 ms more below pin the limit at exactly 500 ms. Until then locButton takes a
  // tap but leaves the centre and the pop-up alone.
  fx.driver().wait(499);
  ASSERT_TRUE(fx.driver().tap("locButton"));
  EXPECT_EQ(map.geoPoi(), nullptr);
  EXPECT_EQ(map.map().center(), stopPoint(0));
  EXPECT_TRUE(map.map().popup().isOpen());

  fx.driver().wait(1);
  ASSERT_NE(map.geoPoi(), nullptr);
  EXPECT_EQ(map.geoPoi()->position(), (GeoPoint{29.9612, -90.0631}));
  // A new position moves the marker alone. The map's centre stays on stop 1 until locButton is
  // tapped, which also closes the pop-up and clears the selection.
  ASSERT_TRUE(fx.driver().position(29.9601, -90.0644));
  EXPECT_EQ(map.geoPoi()->position(), (GeoPoint{29.9601, -90.0644}));
  EXPECT_EQ(map.map().center(), stopPoint(0));
  ASSERT_TRUE(fx.driver().tap("locButton"));
  EXPECT_EQ(map.map().center(), (GeoPoint{29.9601, -90.0644}));
  EXPECT_FALSE(map.map().popup().isOpen());
  EXPECT_FALSE(map.poiSelected());
}

TEST_F(ToursMapViewTest, WithoutASensorLocButtonDoesNothing) {
  ToursMapView& map = open(0);
  // Well past the half second, so the absent marker is due to the absent sensor and not to a short
  // wait.
  fx.driver().wait(1000);
  ASSERT_TRUE(fx.driver().tap("locButton"));
  EXPECT_EQ(map.geoPoi(), nullptr);
  EXPECT_TRUE(map.map().popup().isOpen());
}

}  // namespace
