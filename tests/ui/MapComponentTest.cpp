// The tile map: centre and zoom, shapes, the one pop-up and who opened it,
// marker taps, pop-up links, its events, and how the text view and the
// driver show and act on it.
#include "platform/map/MapComponent.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/map/MapMarker.h"
#include "platform/map/MarkerPopup.h"
#include "platform/map/RouteLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/LinkEvent.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace {

using platform::Event;
using platform::GeoPoint;
using platform::MapComponent;
using platform::MapMarker;
using platform::MarkerPopup;
using ::testing::ElementsAre;

// The part after "event:" is what a link event later carries as its text, here "clickhandler".
const std::string kLink = "<b><a href='event:clickhandler'>Go to Location</a></b>";

// The content is moved into the marker, so a pointer got from popupContent() is usable only while
// the marker lives.
std::shared_ptr<MapMarker> marker(GeoPoint at, std::string title, const std::string& html = kLink) {
  auto m = std::make_shared<MapMarker>(at);
  m->setPopupTitle(std::move(title));
  auto content = std::make_unique<platform::RichText>("content");
  content->setHtmlText(html);
  m->setPopupContent(std::move(content));
  return m;
}

// A screen whose map starts at a known centre and at zoom 15, the values that later tests compare
// against. The raw pointer refers to a child that the screen owns.
class MapScreen : public platform::Screen {
 public:
  MapScreen() {
    setTitle("Map");
    map = &add<MapComponent>("theMap", GeoPoint{29.95, -90.07}, 15);
  }
  MapComponent* map;
};

class MapComponentTest : public uitest::UiFixture {
 protected:
  // The order matters: the class is registered before the navigator starts and builds it, and the
  // map can be looked up only after that. The listeners are added before settle() so that the
  // first tilesReady is recorded; each test therefore begins with that event already in the list
  // unless it clears it.
  MapComponentTest() {
    platform::ScreenRegistry::add("MapScreen", [] { return std::make_unique<MapScreen>(); });
    app.add<platform::ScreenNavigator>("nav", "MapScreen");
    app.start();
    map = static_cast<MapScreen*>(app.findAs<platform::ScreenNavigator>("nav")->activeScreen())->map;
    for (const auto* type : {&MapComponent::POPUP_OPENED, &MapComponent::POPUP_CLOSED, &MapComponent::TILES_READY})
      subs.push_back(map->addEventListener(*type, [this](const Event& e) { events.push_back(e.type()); }));
    EXPECT_FALSE(map->tilesReady());
    settle();
  }

  platform::Application app;
  MapComponent* map = nullptr;
  std::vector<std::string> events;
  // Declared last and so destroyed first, while the event list its listeners write to and the
  // application that owns the map still exist.
  std::vector<platform::Subscription> subs;
};

TEST_F(MapComponentTest, ZoomIsHeldWithinTwoToEighteenAndCentringWithoutOneKeepsIt) {
  // Each pair is the zoom asked for and the zoom kept: 1 and -5 rise to 2, 19 falls to 18, and the
  // limits themselves pass unchanged. The last pair leaves the map at 18, which the call without a
  // zoom below must keep.
  for (auto [asked, kept] : {std::pair{16, 16}, {1, 2}, {-5, 2}, {19, 18}, {2, 2}, {18, 18}}) {
    map->setCenter(GeoPoint{1, 2}, asked);
    EXPECT_EQ(map->zoom(), kept) << asked;
  }
  map->setCenter(GeoPoint{3, 4});
  EXPECT_EQ(map->zoom(), 18);
  EXPECT_EQ(map->center(), (GeoPoint{3, 4}));
  // The constructor applies the same limits as setCenter(), so 30 becomes 18.
  EXPECT_EQ(MapComponent("m", {}, 30).zoom(), 18);
}

TEST_F(MapComponentTest, TilesReadyOnceOnTheLoopAfterTheFirstLayout) {
  EXPECT_THAT(events, ElementsAre("tilesReady"));
  EXPECT_TRUE(map->tilesReady());
  // A new centre and zoom need other tiles, but the ready notice belongs to the first layout and
  // is not repeated.
  map->setCenter(GeoPoint{1, 1}, 10);
  settle();
  EXPECT_THAT(events, ElementsAre("tilesReady"));

  // A map first hidden waits until it is shown.
  MapScreen hidden;
  // Hidden before the loop has run, so no layout can have taken place yet. Letting time pass while
  // it is hidden must not count as a first layout.
  hidden.setVisible(false);
  int ready = 0;
  auto sub = hidden.map->addEventListener(MapComponent::TILES_READY, [&](const Event&) { ++ready; });
  settle();
  loop.advance(100);
  EXPECT_EQ(ready, 0);
  hidden.setVisible(true);
  loop.advance(16);
  settle();
  EXPECT_EQ(ready, 1);
}

TEST_F(MapComponentTest, ATapTellsTheMarkersListenersThenOpensItsPopupWhichKnowsItsOpener) {
  auto a = marker({29.96, -90.06}, "Cafe A");
  auto b = marker({29.97, -90.05}, "Cafe B");
  ASSERT_TRUE(map->addShape(a));
  EXPECT_FALSE(map->addShape(a));  // not twice
  map->addShape(b);
  EXPECT_EQ(map->shapes().size(), 2u);
  events.clear();

  std::vector<std::string> order;
  // Records the pop-up's state at the moment of the click. "click, closed" proves that listeners
  // run before the pop-up opens.
  auto sub = a->onClick([&] { order.push_back(map->popup().isOpen() ? "click, open" : "click, closed"); });
  ASSERT_TRUE(a->tap());
  EXPECT_THAT(order, ElementsAre("click, closed"));
  EXPECT_EQ(map->popup().marker(), a.get());
  EXPECT_EQ(map->popup().shownTitle(), "Cafe A");
  EXPECT_EQ(map->center(), a->position());  // slid to the marker
  EXPECT_EQ(map->zoom(), 15);
  auto* field = dynamic_cast<platform::RichText*>(a->popupContent());
  ASSERT_NE(field, nullptr);
  // holding() goes from a content field back to the pop-up that shows it, which lets a link
  // handler find the marker it was opened from.
  EXPECT_EQ(MarkerPopup::holding(field), &map->popup());

  // The first tap gave popupOpened, and this repeat adds nothing. The tap on b adds popupClosed
  // and then popupOpened, because the map has a single pop-up that changes its marker.
  a->tap();  // already open: no second notice
  b->tap();  // the other one closes first
  EXPECT_EQ(MarkerPopup::holding(b->popupContent())->marker(), b.get());
  // Marker a still owns its content, but no pop-up shows it any more, so the lookup gives null.
  EXPECT_EQ(MarkerPopup::holding(a->popupContent()), nullptr);
  EXPECT_THAT(events, ElementsAre("popupOpened", "popupClosed", "popupOpened"));

  // Centring closes it; a marker with neither title nor content opens nothing.
  map->setCenter(GeoPoint{0, 0});
  auto pin = std::make_shared<MapMarker>(GeoPoint{29.9, -90.1});
  map->addShape(pin);
  // The tap counts as handled because the marker is on the map, although it has nothing to show.
  // The one further popupClosed comes from the centring above.
  EXPECT_TRUE(pin->tap());
  EXPECT_FALSE(map->popup().isOpen());
  EXPECT_THAT(events, ElementsAre("popupOpened", "popupClosed", "popupOpened", "popupClosed"));
}

TEST_F(MapComponentTest, RemovingAllShapesClosesThePopupAndAMovedMarkerStaysOffUntilAddedAgain) {
  auto a = marker({29.96, -90.06}, "Cafe A");
  map->addShape(a);
  map->addShape(std::make_shared<platform::RouteLine>(std::vector<GeoPoint>{{1, 1}, {2, 2}}));
  a->openPopup();
  events.clear();
  map->removeAllShapes();
  EXPECT_TRUE(map->shapes().empty());
  EXPECT_THAT(events, ElementsAre("popupClosed"));
  // Moving a marker changes its position but does not put it back on a map. Without a map, tap()
  // and openPopup() both return false.
  a->setPosition({29.99, -90.0});
  EXPECT_TRUE(map->shapes().empty());
  EXPECT_FALSE(a->tap());
  EXPECT_FALSE(a->openPopup());
  ASSERT_TRUE(map->addShape(a));
  EXPECT_TRUE(a->openPopup());
  // Opening after the marker is added again centres on the position set while it was off the map,
  // so that change was kept.
  EXPECT_EQ(map->center(), (GeoPoint{29.99, -90.0}));
}

TEST_F(MapComponentTest, ALinkTapInThePopupBubblesThroughTheMapEvenWhenItsHandlerClearsTheMap) {
  auto a = marker({29.96, -90.06}, "Cafe A");
  map->addShape(a);
  a->openPopup();
  std::vector<std::string> seen;
  auto sub = map->addEventListener(platform::LinkEvent::LINK, [&](const Event& e) {
    auto& link = dynamic_cast<const platform::LinkEvent&>(e);
    // The marker is reached through the field, so its title must be read before the next statement
    // clears the shapes and closes the pop-up.
    seen.push_back(link.text + " from " + MarkerPopup::holding(link.field)->marker()->popupTitle());
    map->removeAllShapes();
  });
  // Fetched before the reset below, since the marker can no longer be reached through a
  // afterwards.
  auto* field = static_cast<platform::RichText*>(a->popupContent());
  a.reset();  // the map holds the last reference
  // The handler drops the map's reference to the marker that owns this field while the tap is
  // still being delivered. The field has to last until the delivery ends, and the tap still
  // returns true.
  ASSERT_TRUE(field->tapLink(0));
  settle();
  EXPECT_THAT(seen, ElementsAre("clickhandler from Cafe A"));
  EXPECT_FALSE(map->popup().isOpen());
}

TEST_F(MapComponentTest, PopupTitlesAreShortenedPast25CharactersOrWhenWiderThanThePopup) {
  struct Case {
    std::string title;
    double width;
    std::string shown;
  };
  // Characters are counted, not bytes: "Café " is 5 characters and 6 bytes, and the twenty letters
  // add 20 characters and 40 bytes. A byte count would cut this title, which must stay whole.
  std::string e;  // "é" twenty times: a 25-character title with "Café "
  for (int i = 0; i < 20; ++i) e += "\xc3\xa9";
  // A plain title longer than 25 characters keeps its first 25 and gains three dots. A title with
  // markup loses its tags and is not held to 25: its 39 characters stay whole at width 400 and are
  // cut to 28 at width 260. A narrow pop-up cuts a plain title further, to 17 characters at width
  // 180.
  const std::vector<Case> cases = {
      {"Exactly twenty-five chars", 260, "Exactly twenty-five chars"},
      {"Twenty-six characters long", 260, "Twenty-six characters lon..."},
      {"Caf\xc3\xa9 " + e, 260, "Caf\xc3\xa9 " + e},
      {"Caf\xc3\xa9 " + e + "\xc3\xa9", 260, "Caf\xc3\xa9 " + e + "..."},
      {"<b>A bold title that runs past twenty-five</b>", 400, "A bold title that runs past twenty-five"},
      {"<b>A bold title that runs past twenty-five</b>", 260, "A bold title that runs past ..."},
      {"Twenty-six characters long", 180, "Twenty-six charac..."},
  };
  for (const auto& c : cases) EXPECT_EQ(MarkerPopup::displayTitle(c.title, c.width), c.shown) << c.title;
}

TEST_F(MapComponentTest, TheTextViewPrintsTheMapAndTheDriverTapsMarkersLinksAndClose) {
  // The three shapes cover the three printed forms: a titled marker gets a number to tap, one with
  // neither title nor content shows its position without a number, and a line shows its count of
  // points.
  map->addShape(marker({29.96, -90.06}, "Cafe A"));
  map->addShape(std::make_shared<MapMarker>(GeoPoint{29.95, -90.07}));
  map->addShape(std::make_shared<platform::RouteLine>(std::vector<GeoPoint>{{1, 1}, {2, 2}, {3, 3}}));
  int links = 0;
  auto sub = map->addEventListener(platform::LinkEvent::LINK, [&](const Event&) { ++links; });
  platform::Driver d(app);
  EXPECT_EQ(d.screenText(),
            "=== Map ===\n"
            "  map theMap: centre 29.95, -90.07, zoom 15\n"
            "    [1] Cafe A\n"
            "    (marker at 29.95, -90.07)\n"
            "    (route line through 3 points)\n");
  // The tap moves the printed centre to the marker as well as opening the pop-up. Its Close
  // control and its link take the numbers that follow the marker's.
  ASSERT_TRUE(d.tap("Cafe A"));
  EXPECT_EQ(d.screenText(),
            "=== Map ===\n"
            "  map theMap: centre 29.96, -90.06, zoom 15\n"
            "    [1] Cafe A\n"
            "    (marker at 29.95, -90.07)\n"
            "    (route line through 3 points)\n"
            "    pop-up:\n"
            "      Cafe A  [2] Close\n"
            "      [3] Go to Location\n");
  ASSERT_TRUE(d.tap("Go to Location"));
  EXPECT_EQ(links, 1);
  // Following the link left the pop-up open, so Close can still be tapped. Once it is closed, the
  // link's text is no longer something the driver can find, and the last tap fails.
  ASSERT_TRUE(d.tap("Close"));
  EXPECT_FALSE(d.sees("pop-up"));
  EXPECT_FALSE(d.tap("Go to Location"));
}

}  // namespace
