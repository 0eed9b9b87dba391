// The listing map, opened from the detail screen's map button: one marker at
// the listing, the map centred on it at the zoom it had, a pop-up only on a tap
// with the shortened name and the street address alone, and back.
#include "guide/views/LocationMapView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/map/MarkerPopup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using guide::LocationMapView;
using platform::GeoPoint;
using ::testing::ElementsAre;

class LocationMapViewTest : public ::testing::Test {
 protected:
  platform::RecordPtr listing(std::int64_t id) {
    for (auto& r : fx.model().allLocations)
      if (r->get("LocationID").asInt() == id) return r;
    return nullptr;
  }
  platform::ScreenNavigator& nav() { return *fx.app().findAs<platform::ScreenNavigator>("rightNav"); }

  support::AppFixture fx;
};

TEST_F(LocationMapViewTest, ShowsTheListingAloneAndItsPopupOpensOnATap) {
  platform::RecordPtr lumock = listing(4044);  // "Lumock Museum of Curiosities"
  ASSERT_NE(lumock, nullptr);
  fx.model().selectedLocationObject = lumock;
  nav().pushScreen("LocationDetailView");
  ASSERT_TRUE(fx.driver().tap("mapButton"));
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "LocationDetailView", "LocationMapView"));
  auto& view = dynamic_cast<LocationMapView&>(*nav().activeScreen());
  EXPECT_EQ(view.data().asRecord(), lumock);
  EXPECT_EQ(view.title(), "Map");

  auto at = GeoPoint::from(lumock->get("GeoLatitude"), lumock->get("GeoLongitude"));
  ASSERT_TRUE(at);
  ASSERT_EQ(view.map().shapes().size(), 1u);  // no live position marker, no other listing
  EXPECT_EQ(view.marker()->position(), *at);
  EXPECT_EQ(view.marker()->icon(), LocationMapView::MarkerImg);
  EXPECT_EQ(view.map().center(), *at);
  EXPECT_EQ(view.map().zoom(), platform::MapComponent("default").zoom());
  EXPECT_FALSE(view.map().popup().isOpen());

  ASSERT_TRUE(fx.driver().tap("Lumock Museum of Curiosit..."));
  EXPECT_EQ(view.map().popup().marker(), view.marker().get());
  EXPECT_EQ(view.map().popup().shownTitle(), "Lumock Museum of Curiosit...");
  auto* content = dynamic_cast<platform::RichText*>(view.map().popup().content());
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->htmlText(), "<p>" + lumock->get("Address1").toText() + "</p>");
  EXPECT_TRUE(content->links().empty());
  ASSERT_TRUE(fx.driver().tap("Close"));
  EXPECT_FALSE(view.map().popup().isOpen());

  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_THAT(nav().stackClassNames(), ElementsAre("HomeView", "LocationDetailView"));
  EXPECT_TRUE(nav().changes().back().usedDefault);
}

}  // namespace
