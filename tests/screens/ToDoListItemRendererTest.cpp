// One reused row renderer shown a run of deals, events and listings, as the
// lists hand it records: each record must replace all the previous one showed.
#include <gtest/gtest.h>

#include <cmath>

#include "guide/models/LocationModel.h"
#include "guide/renderers/ToDoListItemRenderer.h"
#include "platform/time/DateFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "support/GuideFixture.h"

namespace {

using platform::Record;
using platform::RecordPtr;
using platform::Value;
using platform::ValueList;

// A type list as the model attaches it: rows of one name column.
Value names(const char* column, std::initializer_list<const char*> entries) {
  ValueList list;
  // Keeps the order of the entries, which counts where only the first type is shown.
  for (const char* name : entries) list.emplace_back(Record::make({{column, name}}));
  return Value(std::move(list));
}

// What one row shows, both as expected and as read back. A default {} stands for a blank row, with
// every text empty and no badge, and is used for the records that must clear everything.
struct Shown {
  std::string title, address, cats, price, distance;  // price "" = hidden
  bool cvb = false;
};

// One step in the run: the record may be null, and sensor says whether the device has a position
// sensor when the row receives it.
struct Case {
  const char* what;
  RecordPtr record;
  bool sensor;
  Shown shown;
};

class ToDoListItemRendererTest : public ::testing::Test {
 protected:
  // A deal names its listing only by id, so the model must be installed and hold these listings
  // before a deal is shown. The attached type list decides the category: 42 gives "Dining", 43
  // "Accommodations", and 44, with only nightlife features, gives none.
  ToDoListItemRendererTest() {
    guide::LocationModel::install(fx.startModel());
    auto& all = guide::LocationModel::getInstance().allLocations;
    all.replaceAll({Record::make({{"LocationID", 42}, {"cuisines", names("CuisineName", {"Creole"})}}),
                    Record::make({{"LocationID", 43}, {"accommodationTypes", names("AccommodationType", {"Inn"})}}),
                    Record::make({{"LocationID", 44}, {"nightlifeFeatures", names("NightlifeFeature", {"Jazz"})}})});
  }
  // Runs before the members are destroyed, so the shared model is gone before fx is, and the next
  // test can install its own.
  ~ToDoListItemRendererTest() override { guide::LocationModel::reset(); }

  void setSensor(bool on) {
    fx.device.setPositionSensor(on ? std::make_unique<platform::PositionSensor>(fx.loop) : nullptr);
  }
  // A hidden price reads as "", so text left in a hidden label does not count. The other labels
  // are compared by text whether visible or not.
  Shown shown() {
    auto text = [this](const char* id) { return row.findAs<platform::Label>(id)->text(); };
    auto* price = row.findAs<platform::Label>("priceLabel");
    return {text("titleLabel"), text("addressLabel"), text("catsLabel"), price->visible() ? price->text() : "",
            text("distanceLabel"), row.findAs<platform::Image>("cvb")->visible()};
  }

  // The order matters: the scope needs fx.env, and the row is built inside the scope. Destruction
  // runs the other way, so the row goes first.
  support::GuideFixture fx;
  platform::Env::Scope scope{fx.env};
  guide::ToDoListItemRenderer row;
};

// Adds no field of its own, so a record is told apart as a listing by its columns alone.
RecordPtr listing(std::initializer_list<Record::Field> fields) { return Record::make(fields); }

TEST_F(ToDoListItemRendererTest, EachRecordReplacesWhatTheRowShowed) {
  const auto saturday = platform::makeLocalDate(2018, 3, 3, 19, 30);
  // The date is dereferenced in the table below, so the test must stop here if it could not be
  // made.
  ASSERT_TRUE(saturday);
  // The order is part of the test, since each case starts from what the one before left in the
  // row. The cuisine text is cut to 27 characters plus "...", 30 in all, and " -" follows only
  // where a price is shown. Price level 2 gives "$$", 0 or "abc" gives none, and a huge one stops
  // at ten signs. The event carries price, membership and distance columns itself, to show that
  // events ignore them.
  const Case cases[] = {
      {"priced member restaurant, four cuisines cut to 30",
       listing({{"LocationName1", "Anchor Grill"}, {"Address1", "1 Quay St"},
                {"cuisines", names("CuisineName", {"Italian", "Seafood", "Steakhouse", "Vegetarian"})},
                {"PriceRangeID", 2}, {"MembershipStatusID", 1}, {"distance", 0.26}}),
       true, {"Anchor Grill", "1 Quay St", "Italian, Seafood, Steakhous... -", "$$", "0.3 mi", true}},
      {"event after a priced member listing: no price, dash or badge",
       Record::make({{"headline", "Porch Concerts"}, {"category", "Music"}, {"startDate", *saturday},
                     {"PriceRangeID", 3}, {"MembershipStatusID", 1}, {"distance", 1.0}}),
       true, {"Porch Concerts", "Music", "", "", "Sat, Mar 3", false}},
      {"hotel: first accommodation type alone, uncut; non-member",
       listing({{"LocationName1", "Harbor Inn"}, {"Address1", "2 Levee Rd"},
                {"accommodationTypes", names("AccommodationType", {"Boutique Hotel", "Inn"})},
                {"PriceRangeID", 0}, {"MembershipStatusID", 0}, {"distance", 3.2}}),
       true, {"Harbor Inn", "2 Levee Rd", "Boutique Hotel", "", "3 mi", false}},
      {"tour operator with tour types shows no address",
       listing({{"LocationName1", "Swamp Tours"}, {"Address1", "3 Dock"}, {"tourTypes", names("TourType", {"Boat"})},
                {"PriceRangeID", "abc"}, {"distance", 12.0}}),
       true, {"Swamp Tours", "", "Boat", "", "1e+1 mi", false}},
      {"tour operator without tour types; NULL columns read empty; member id as text",
       listing({{"LocationName1", Value()}, {"Address1", "4 Dock"}, {"PriceRangeID", 1}, {"MembershipStatusID", "1"}}),
       true, {"", "4 Dock", " -", "$", "", true}},
      {"a malformed price level shows at most ten signs",
       listing({{"LocationName1", "Odd"}, {"PriceRangeID", 4'000'000'000'000}}), true,
       {"Odd", "", " -", "$$$$$$$$$$", "", false}},
      {"no position sensor: no distance", listing({{"LocationName1", "Far"}, {"distance", 3.2}}), false,
       {"Far", "", "", "", "", false}},
      {"event without a date or category", Record::make({{"headline", ""}, {"id", 7}}), true, {}},
      {"deal of a restaurant, its id given as text",
       Record::make({{"OfferID", 1}, {"OfferTitle", "Two for One"}, {"LocationID", "42"}, {"LocationName", "Anchor"},
                     {"headline", "ignored"}}),
       true, {"Two for One", "Dining", "Anchor", "", "", false}},
      {"deal of a hotel", Record::make({{"OfferID", 2}, {"OfferTitle", "Night Free"}, {"LocationID", 43}}), true,
       {"Night Free", "Accommodations", "", "", "", false}},
      {"deal of another category", Record::make({{"OfferID", 3}, {"LocationID", 44}}), true, {}},
      {"deal of a listing that is not open", Record::make({{"OfferID", 4}, {"LocationID", 99}}), true, {}},
      {"no record", nullptr, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the record is handed over, so that the row finds the sensor in the state the case
    // asks for.
    setSensor(c.sensor);
    row.setData(c.record);
    const Shown s = shown();
    // Compared field by field so that a failure names the label that kept or lost its text.
    EXPECT_EQ(s.title, c.shown.title);
    EXPECT_EQ(s.address, c.shown.address);
    EXPECT_EQ(s.cats, c.shown.cats);
    EXPECT_EQ(s.price, c.shown.price);
    EXPECT_EQ(s.distance, c.shown.distance);
    EXPECT_EQ(s.cvb, c.shown.cvb);
  }
}

TEST_F(ToDoListItemRendererTest, DistanceIsWrittenWithOneSignificantDigit) {
  setSensor(true);
  // 3.2 rounds to 3 and 0.26 to 0.3. From 10 up one digit no longer fills the number, so the
  // exponent form appears: 9.6 rounds to 10 and reads "1e+1", 47 reads "5e+1". Small values stay
  // plain down to 0.000001, and 0.0000001 turns to "1e-7". NaN and infinity give an empty label.
  const std::pair<double, const char*> cases[] = {
      {0, "0 mi"},         {3.2, "3 mi"},      {9.4, "9 mi"},    {9.6, "1e+1 mi"}, {0.26, "0.3 mi"},
      {0.04, "0.04 mi"},   {0.000001, "0.000001 mi"}, {12, "1e+1 mi"}, {47, "5e+1 mi"},  {160, "2e+2 mi"},
      {0.0000001, "1e-7 mi"},  {std::nan(""), ""}, {HUGE_VAL, ""},
  };
  for (auto [miles, text] : cases) {
    // The same row is reused, so the NaN case must also remove the "1e-7 mi" shown just before it.
    row.setData(listing({{"distance", miles}}));
    EXPECT_EQ(row.findAs<platform::Label>("distanceLabel")->text(), text) << miles;
  }
}

}  // namespace
