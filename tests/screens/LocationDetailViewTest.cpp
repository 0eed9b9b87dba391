// The detail screen in the sample app: its rows for a listing and for an event,
// the following of an event's listing lookup, its links, map, deals and share
// buttons, the picture, and the My Trips toggle through the model.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/views/LocationDetailView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using guide::LocationDetailView;
using platform::Record;
using platform::RecordPtr;
using platform::Value;
using platform::ValueList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Row = std::pair<std::string, std::string>;  // type, text

// The same numbers feed the sensor's fix and the position set by hand, and show up as
// saddr=29.95,-90.07 in the expected directions links.
constexpr double kHereLat = 29.95;
constexpr double kHereLng = -90.07;

// Gives the fixture's device a position fix. The test that needs a device without a sensor takes
// it away again before opening the screen.
support::AppOptions withSensor() {
  support::AppOptions options;
  options.fix = platform::GeoPoint{kHereLat, kHereLng};
  return options;
}

// Builds the nested form the listing uses for its categories: a list of records with one key each,
// where the key differs by category, such as CuisineName or TourType.
Value nameList(const char* key, std::initializer_list<const char*> values) {
  ValueList list;
  for (const char* v : values) list.emplace_back(Record::make({{key, v}}));
  return Value(std::move(list));
}

class LocationDetailViewTest : public ::testing::Test {
 protected:
  // The screen is pushed without data and reads its subject from the model, so both selections are
  // set first. Leaving out the event clears one set earlier. The returned reference is good only
  // while that screen stays on the stack.
  LocationDetailView& open(RecordPtr listing, RecordPtr event = nullptr) {
    model.selectedLocationObject = std::move(listing);
    model.selectedEventObject = std::move(event);
    nav.pushScreen("LocationDetailView");
    fx.driver().settle();
    return screen();
  }
  // The cast to a reference throws if another kind of screen is on top, so a wrong navigation ends
  // the test here.
  LocationDetailView& screen() { return dynamic_cast<LocationDetailView&>(*nav.activeScreen()); }
  // Searches the screen that is active at the time of the call, so a reference got before a pop
  // must be fetched again afterwards. The id has to exist, as the result is dereferenced
  // unchecked.
  template <typename T>
  T& part(const char* id) { return *nav.activeScreen()->findAs<T>(id); }
  std::string label(const char* id) { return part<platform::Label>(id).text(); }
  // Reduces the rows to type and text so that a whole screen can be compared in one matcher; other
  // keys, such as url, are checked separately.
  static std::vector<Row> rows(const LocationDetailView& view) {
    std::vector<Row> out;
    for (auto& row : view.listDP()) out.emplace_back(row->get("type").asText(), row->get("text").asText());
    return out;
  }
  RecordPtr sampleListing(std::int64_t id) {
    for (auto& listing : model.allLocations)
      if (listing->get("LocationID").asInt() == id) return listing;
    // An ASSERT cannot be used in a function that returns a value, so a missing listing is
    // recorded as a failure and the test goes on with an empty record.
    ADD_FAILURE() << "no listing " << id;
    return Record::make();
  }
  const std::vector<std::string>& opened() { return fx.device.opener().opened(); }

  // Must stay ahead of nav and model, which refer to objects it owns.
  support::AppFixture fx{withSensor()};
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

// The keys are given in a different order from the expected rows, so the order comes from the
// view. PriceRangeID "2" turns into two dollar signs, and a null PaymentMethods still gives its
// row, with nothing after the colon. The short description stays raw here, entities and tags
// included.
TEST_F(LocationDetailViewTest, ListingAloneShowsItsRowsInOrder) {
  auto listing = Record::make({{"LocationID", 4242},
                               {"LocationName1", "Quay Hall"},
                               {"Address1", "1 Quay Street"},
                               {"WebsiteURL", "www.quayhall.example"},
                               {"PriceRangeID", "2"},
                               {"PaymentMethods", Value()},
                               {"MembershipStatusID", "1"},
                               {"ShortDescription", "caf&eacute; <b>bar</b>"},
                               {"cuisines", nameList("CuisineName", {"A", "B"})},
                               {"accommodationTypes", nameList("AccommodationType", {"Inn"})},
                               {"amenities", nameList("Amenity", {"Pool", "Bar"})},
                               {"nightlifeFeatures", nameList("NightlifeFeature", {"Jazz"})},
                               {"attractionTypes", nameList("AttractionType", {"Museum", "Park"})},
                               {"shoppingTypes", nameList("ShoppingType", {"Books"})},
                               {"tourTypes", nameList("TourType", {"Boat"})},
                               {"neighborhood", Record::make({{"NeighborhoodID", 3}, {"Neighborhood", "Tidewell"}})}});
  auto& view = open(listing);
  EXPECT_EQ(label("titleLabel"), "Quay Hall");
  EXPECT_EQ(label("subTitleLabel"), "1 Quay Street");
  EXPECT_THAT(rows(view), ElementsAre(Row{"link", "Location Website"}, Row{"default", "Price Range: $$"},
                                      Row{"default", "Cuisines: A, B"}, Row{"default", "Accommodation Type: Inn"},
                                      Row{"textarea", "Amenities: Pool, Bar"},
                                      Row{"default", "Nightlife Features: Jazz"},
                                      Row{"default", "Attraction Types: Museum, Park"},
                                      Row{"default", "Shopping Types: Books"}, Row{"default", "Tour Types: Boat"},
                                      Row{"default", "Neighborhood: Tidewell"}, Row{"default", "Payment Methods: "},
                                      Row{"default", "CVB Member"}, Row{"textarea", "caf&eacute; <b>bar</b>"}));
  // The row keeps the address as stored, without a scheme; one is added only when the link is
  // opened.
  EXPECT_EQ(view.listDP()[0]->get("url").asText(), "www.quayhall.example");
  EXPECT_EQ(view.tripLocID(), 4242u);
  EXPECT_EQ(view.tripEventID(), 0u);
}

// A web address needs more than three characters, counted as characters and not bytes, and a
// number is not accepted as one. A price range outside the known ones gives no row. A null
// ShortDescription gives an empty row, while the cases without that key give none.
TEST_F(LocationDetailViewTest, RowsAppearOnlyWhenTheirValueHolds) {
  const struct {
    const char* key;
    Value value;
    std::vector<std::string> texts;
  } cases[] = {
      {"WebsiteURL", "abc", {}},
      {"WebsiteURL", "abcd", {"Location Website"}},
      {"WebsiteURL", "\xC3\xA9\xC3\xA9\xC3\xA9", {}},  // three characters in six bytes
      {"WebsiteURL", 12345, {}},
      {"PriceRangeID", 2, {"Price Range: $$"}},
      {"PriceRangeID", 9, {}},
      {"PriceRangeID", "", {}},
      {"MembershipStatusID", 1, {"CVB Member"}},
      {"MembershipStatusID", 0, {}},
      {"MembershipStatusID", 2, {}},
      {"ShortDescription", Value(), {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value.toText());
    // Apart from the key under test the listing holds only its id, which makes no row, so any text
    // found comes from that key.
    auto& view = open(Record::make({{"LocationID", 4242}, {c.key, c.value}}));
    std::vector<std::string> texts;
    for (auto& [type, text] : rows(view)) texts.push_back(text);
    EXPECT_EQ(texts, c.texts);
    // Takes the screen off again, so the stack does not grow from case to case.
    nav.popScreen();
  }
}

// With both selected, the event supplies the title and subtitle, and the listing shrinks to an
// address row on top and its web link at the end. The null Zip leaves the space before it at the
// end of the address.
TEST_F(LocationDetailViewTest, EventWithItsListing) {
  auto listing = Record::make({{"LocationID", 4242},
                               {"LocationName1", "Quay Hall"},
                               {"Address1", "1 Quay Street"},
                               {"City", "Velmora"},
                               {"State", "VM"},
                               {"Zip", Value()},
                               {"WebsiteURL", "www.quayhall.example"}});
  auto event = Record::make({{"id", "204"},
                             {"headline", "Harbour Lights"},
                             {"subtitle", "Boats at dusk"},
                             {"link", "www.lights.example"},
                             {"body", "<p>Bring a lantern.</p>"},
                             {"locationID", "4242"}});
  auto& view = open(listing, event);
  EXPECT_EQ(label("titleLabel"), "Harbour Lights");
  EXPECT_EQ(label("subTitleLabel"), "Boats at dusk");
  EXPECT_THAT(rows(view), ElementsAre(Row{"default", "Quay Hall\n1 Quay Street Velmora, VM "},
                                      Row{"link", "Event Website"}, Row{"textarea", "<p>Bring a lantern.</p>"},
                                      Row{"link", "Location Website"}));
  EXPECT_EQ(view.tripLocID(), 4242u);
  // The event's id is stored as the text "204" and is read as a number.
  EXPECT_EQ(view.tripEventID(), 204u);
  EXPECT_TRUE(part<platform::Group>("listingButtons").isShown());
}

// The empty link gives no row, and there is no body or listing to give one. The event's id 7 is
// enough of a key for the trips button to be enabled.
TEST_F(LocationDetailViewTest, EventAloneHasNoRowsPictureOrListingButtons) {
  auto& view = open(nullptr, Record::make({{"id", 7}, {"headline", "Kite Day"}, {"link", ""}}));
  EXPECT_THAT(rows(view), IsEmpty());
  EXPECT_EQ(part<platform::Image>("locationDetailImage").source(), "");
  EXPECT_FALSE(part<platform::Group>("listingButtons").isShown());
  EXPECT_EQ(view.tripEventID(), 7u);
  EXPECT_TRUE(part<platform::Button>("myTripsImage").enabled());
}

// The opener clears the listing and asks for the event's; the screen, made at
// once, takes the listing when the lookup answers and keys the item by it.
TEST_F(LocationDetailViewTest, FollowsTheEventsListingLookup) {
  // The loop does not stop at a match, so if several events name listing 1003 the last one is
  // used.
  RecordPtr event;
  for (auto& e : model.eventsJSON)
    if (e->get("locationID").toText() == "1003") event = e;
  ASSERT_NE(event, nullptr);
  model.selectedLocationObject = nullptr;
  model.selectedEventObject = event;
  model.getEventLocation(1003);
  nav.pushScreen("LocationDetailView");
  // Checked before settling, while the lookup is still unanswered. This shows that the listing
  // found below came from the answer and was not there at the start.
  EXPECT_EQ(screen().locationObject(), nullptr);

  fx.driver().settle();
  auto& view = screen();
  ASSERT_NE(view.locationObject(), nullptr);
  EXPECT_EQ(view.locationObject()->get("LocationID").asInt(), 1003);
  EXPECT_EQ(view.tripLocID(), 1003u);
  auto shown = rows(view);
  // Stops the test before the first row is read if there are none.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], (Row{"default", "Draley Bakehouse\n4021 Zanock Row Velmora, VM 40118"}));
  EXPECT_EQ(shown[1].second, "Event Website");
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const Row& r) { return r.second.starts_with("Neighborhood: "); }));
  EXPECT_TRUE(part<platform::Button>("myTripsImage").enabled());
}

// The empty Phone is passed over for the toll-free number. The button shows that number as stored,
// while the tel: link keeps only its digits: "1-877 (555) 0106" becomes 18775550106.
TEST_F(LocationDetailViewTest, PhoneDirectionsAndRowLinksOpenWithTheSystem) {
  auto listing = Record::make({{"LocationID", 4242},
                               {"Phone", ""},
                               {"TollFreePhone", "1-877 (555) 0106"},
                               {"GeoLatitude", 29.957453},
                               {"GeoLongitude", -90.060728},
                               {"WebsiteURL", "www.quayhall.example"}});
  auto& view = open(listing);
  EXPECT_TRUE(view.hasPhone);
  EXPECT_EQ(part<platform::Button>("phoneButton").label(), "1-877 (555) 0106");
  ASSERT_TRUE(fx.driver().tap("phoneButton"));
  EXPECT_EQ(opened().back(), "tel:18775550106");

  // The start of the route comes from the model's current position, which is set by hand here so
  // that the link is fixed.
  model.currentLatLng = platform::GeoPoint{kHereLat, kHereLng};
  ASSERT_TRUE(fx.driver().tap("Get Directions"));
  EXPECT_EQ(opened().back(),
            fx.settings.directionsService + "/maps?f=d&h1=en&geocode=&saddr=29.95,-90.07&daddr=29.957453,-90.060728");

  ASSERT_TRUE(fx.driver().tap("linkButton"));
  EXPECT_EQ(opened().back(), "http://www.quayhall.example");

  // The tap still succeeds without a current position but opens nothing. The opener's list keeps
  // the earlier addresses, so its length is compared.
  const std::size_t before = opened().size();
  model.currentLatLng.reset();
  ASSERT_TRUE(fx.driver().tap("Get Directions"));
  EXPECT_EQ(opened().size(), before);
}

// The destination is written as stored; a stored text cannot add query keys.
TEST_F(LocationDetailViewTest, DirectionsLinkCarriesTheStoredDestination) {
  // Numbers and numeric texts are written alike, and two nulls leave just the comma. In the last
  // case &, = and # are escaped as %26, %3D and %23, so they stay part of the daddr value.
  const struct {
    Value lat, lng;
    const char* daddr;
  } cases[] = {
      {29.957453, -90.060728, "29.957453,-90.060728"},
      {"29.9", "-90.1", "29.9,-90.1"},
      {Value(), Value(), ","},
      {"29.9&saddr=0", "-90.1#x", "29.9%26saddr%3D0,-90.1%23x"},
  };
  model.currentLatLng = platform::GeoPoint{kHereLat, kHereLng};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.daddr);
    auto& view = open(Record::make({{"LocationID", 4242}, {"GeoLatitude", c.lat}, {"GeoLongitude", c.lng}}));
    // Holds for the null coordinates too: the button does not depend on the destination.
    EXPECT_TRUE(part<platform::Button>("directionsButton").enabled());
    EXPECT_EQ(view.directionsLink(),
              fx.settings.directionsService + "/maps?f=d&h1=en&geocode=&saddr=29.95,-90.07&daddr=" + c.daddr);
    nav.popScreen();
  }
}

TEST_F(LocationDetailViewTest, TappingALinkRowOpensItsAddress) {
  open(Record::make({{"LocationID", 4242}, {"WebsiteURL", "https://quayhall.example"}, {"MembershipStatusID", 1}}));
  // Rows are counted from 1 here, so row 2 is the membership row below the link. It is tapped
  // first, while the opener's list is still empty, to show that a row of another type opens
  // nothing.
  ASSERT_TRUE(fx.driver().row(2, "itemList"));  // "CVB Member"
  EXPECT_THAT(opened(), IsEmpty());
  ASSERT_TRUE(fx.driver().row(1, "itemList"));
  EXPECT_THAT(opened(), ElementsAre("https://quayhall.example"));
}

TEST_F(LocationDetailViewTest, DirectionsNeedASensorAndNoPhoneHidesTheButton) {
  // Done before the screen is opened, so the screen finds no sensor when it is made.
  fx.device.setPositionSensor(nullptr);
  auto& view = open(Record::make({{"LocationID", 4242}, {"Phone", Value()}}));
  EXPECT_FALSE(view.directionsEnabled);
  EXPECT_FALSE(part<platform::Button>("directionsButton").enabled());
  EXPECT_FALSE(view.hasPhone);
  EXPECT_FALSE(part<platform::Button>("phoneButton").isShown());
}

// Numeric texts count as numbers, but a zero in either coordinate is refused like a missing value.
// 95.0 lies outside the latitude range of 90 either way, and 190.0 outside the longitude range of
// 180.
TEST_F(LocationDetailViewTest, MapButtonNeedsNumericCoordinatesInRange) {
  const struct {
    Value lat, lng;
    bool onMap;
  } cases[] = {
      {29.957453, -90.060728, true}, {"29.9", "-90.1", true}, {0, -90.06, false},   {29.9, 0, false},
      {Value(), Value(), false},     {"n/a", "n/a", false},   {"", -90.06, false},  {95.0, -90.06, false},
      {29.9, 190.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lat.toText() + "," + c.lng.toText());
    auto listing = Record::make({{"LocationID", 4242}, {"GeoLatitude", c.lat}, {"GeoLongitude", c.lng}});
    open(listing);
    auto& map = part<platform::Button>("mapButton");
    EXPECT_EQ(map.enabled(), c.onMap);
    // The button is hidden through its alpha and stays in the layout, so its neighbours keep their
    // places whether or not the listing can be mapped.
    EXPECT_EQ(map.alpha(), c.onMap ? 1 : 0);
    EXPECT_TRUE(map.includeInLayout());
    if (c.onMap) {
      ASSERT_TRUE(map.tap());
      EXPECT_EQ(nav.stackClassNames().back(), "LocationMapView");
      EXPECT_EQ(nav.activeScreen()->data().asRecord(), listing);
      // Two pops are needed when the map was opened: this one leaves the map, the one below leaves
      // the detail screen.
      nav.popScreen();
    }
    nav.popScreen();
  }
}

TEST_F(LocationDetailViewTest, DealsShareAndBack) {
  auto listing = Record::make({{"LocationID", 4242}, {"LocationName1", "Quay Hall"}});
  // The id is text here and a number in the listing, and the two still match. The other deal
  // belongs to listing 77 and must be left out.
  auto own = Record::make({{"OfferID", 1}, {"LocationID", "4242"}});
  // Both deals are in the model before the screen opens, which then picks out its own.
  model.deals.add(Record::make({{"OfferID", 2}, {"LocationID", 77}}));
  model.deals.add(own);
  auto& view = open(listing);
  EXPECT_TRUE(view.hasDeals());
  ASSERT_EQ(view.locationDeals().size(), 1u);
  EXPECT_EQ(view.locationDeals()[0], own);

  ASSERT_TRUE(fx.driver().tap("viewDealsButton"));
  EXPECT_EQ(nav.stackClassNames().back(), "LocationDealsView");
  const Value& deals = nav.activeScreen()->data();
  ASSERT_TRUE(deals.isList());
  // The deals screen receives the filtered list as its data, holding the same record and not a
  // copy.
  EXPECT_THAT(*deals.asList(), ElementsAre(Value(own)));
  nav.popScreen();
  fx.driver().settle();

  ASSERT_TRUE(fx.driver().tap("socialButton"));
  EXPECT_EQ(nav.stackClassNames().back(), "ShareTextView");
  const RecordPtr& share = nav.activeScreen()->data().asRecord();
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->get("location").asRecord(), listing);
  // The event is null because open() cleared the event selection.
  EXPECT_TRUE(share->get("event").isNull());
  nav.popScreen();
  fx.driver().settle();

  // Made anew from the same selection on the way back.
  EXPECT_EQ(screen().locationObject(), listing);
  // Unlike the plain pops above, after which the selection was still there, the back button also
  // clears both selections in the model.
  const std::size_t depth = nav.length();
  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_EQ(nav.length(), depth - 1);
  EXPECT_EQ(model.selectedLocationObject, nullptr);
  EXPECT_EQ(model.selectedEventObject, nullptr);
}

// The picture's address is built from the web site setting and the listing's id, so 1001 gives
// /images/listings/business/1001.jpg. For an id whose picture does not load, the source is emptied
// as well.
TEST_F(LocationDetailViewTest, PictureFromTheWebSiteOrNone) {
  open(sampleListing(1001));
  auto& picture = part<platform::Image>("locationDetailImage");
  EXPECT_TRUE(picture.loaded());
  EXPECT_EQ(picture.source(), fx.settings.webSite + "/images/listings/business/1001.jpg");
  nav.popScreen();

  open(Record::make({{"LocationID", 987654}}));
  EXPECT_FALSE(part<platform::Image>("locationDetailImage").loaded());
  EXPECT_EQ(part<platform::Image>("locationDetailImage").source(), "");
}

TEST_F(LocationDetailViewTest, MyTripsToggleAddsAndRemovesThroughTheModel) {
  auto listing = sampleListing(1001);
  open(listing);
  // A pointer and not a reference, because it has to be aimed at the new button once the screen
  // has been made again.
  auto* toggle = &part<platform::Button>("myTripsImage");
  EXPECT_TRUE(toggle->enabled());
  EXPECT_EQ(toggle->label(), LocationDetailView::ADD_LABEL);
  EXPECT_EQ(toggle->icon(), LocationDetailView::myTripsOff);

  // Disabled from the tap until the answer: a second quick tap does nothing.
  ASSERT_TRUE(toggle->tap());
  EXPECT_FALSE(toggle->tap());
  fx.driver().settle();
  EXPECT_TRUE(screen().isInMyTrips());
  EXPECT_EQ(toggle->icon(), LocationDetailView::myTripsOn);
  // Loads the trips afresh through the model, so the check covers what was stored and not just the
  // screen's own flag.
  model.getAllMyTrips();
  fx.driver().settle();
  EXPECT_THAT(model.myTrips.items(), ElementsAre(listing));

  // Made anew, it asks again and shows the saved state; then removes it.
  nav.popScreen();
  open(listing);
  // The old button went with its screen, so the pointer is set again before it is used.
  toggle = &part<platform::Button>("myTripsImage");
  EXPECT_EQ(toggle->label(), LocationDetailView::REMOVE_LABEL);
  // No settle is needed before the next checks: unlike toggle->tap() above, the driver's tap
  // returns with the removal already answered.
  ASSERT_TRUE(fx.driver().tap("myTripsImage"));
  EXPECT_FALSE(screen().isInMyTrips());
  EXPECT_EQ(toggle->label(), LocationDetailView::ADD_LABEL);
  model.getAllMyTrips();
  fx.driver().settle();
  EXPECT_THAT(model.myTrips.items(), IsEmpty());
}

TEST_F(LocationDetailViewTest, WithoutAKeyTheToggleStaysDisabled) {
  // The listing's id is null and the event has none, so there is nothing to key a trip by.
  open(Record::make({{"LocationName1", "No Key"}, {"LocationID", Value()}}), Record::make({{"headline", "No Id"}}));
  EXPECT_FALSE(part<platform::Button>("myTripsImage").enabled());
  EXPECT_FALSE(fx.driver().tap("myTripsImage"));
  model.addToMyTrips(1001);  // any answer now still leaves it disabled
  fx.driver().settle();
  EXPECT_FALSE(part<platform::Button>("myTripsImage").enabled());
  model.getAllMyTrips();
  fx.driver().settle();
  // The one saved trip proves that the add above was really answered, so the button stayed
  // disabled in spite of an answer and not for lack of one.
  EXPECT_EQ(model.myTrips.size(), 1u);
}

}  // namespace
