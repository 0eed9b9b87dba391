// The deals of one listing in the sample app: one row per deal in the order
// given, each with its own date line and buttons; a row shares the listing of
// the detail screen below.
#include <gtest/gtest.h>

#include "guide/business/Bitly.h"
#include "guide/views/LocationDealsView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"
#include "support/ListRows.h"

namespace {

using platform::Record;
using platform::RecordPtr;
using platform::Value;

class LocationDealsViewTest : public ::testing::Test {
 protected:
  // The reset is a static call, so what it clears is not owned by the fixture and could otherwise
  // reach the next test. It runs before fx and the other members are destroyed.
  ~LocationDealsViewTest() override { guide::Bitly::reset(); }

  // Declared first because the two references below are bound to objects inside it, and members
  // are initialised in the order of their declaration.
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

TEST_F(LocationDealsViewTest, RowsInOrderWithTheirOwnDatesAndButtons) {
  auto listing = Record::make({{"LocationID", 4242}, {"LocationName1", "Harbor Inn"}, {"Address1", "2 Levee Rd"}});
  // The deals carry no address of their own. The rows take it from this selection, so it is set
  // before the screen is pushed.
  model.selectedLocationObject = listing;
  auto first = Record::make({{"OfferID", 1}, {"OfferTitle", "Two For One"}, {"OfferDetails", "Second night free"},
                             {"StartDate", "2013-05-01"}, {"EndDate", "2013-05-31"}, {"OfferPhone", "(504) 555-0123"},
                             {"URL", "https://book.vel/1"}});
  auto second = Record::make({{"OfferID", 2}, {"OfferTitle", "Late Checkout"}, {"Disclaimer", "Ask at the desk"},
                              {"StartDate", "06/01/2013"}, {"EndDate", "never"}, {"URL", "www.book.vel/late"}});
  auto third = Record::make({{"OfferID", 3}, {"OfferTitle", "Early Bird"}, {"URL", "javascript:alert(1)"}});
  nav.pushScreen("LocationDealsView", Value(platform::ValueList{Value(first), Value(second), Value(third)}));
  fx.driver().settle();
  EXPECT_EQ(nav.activeScreen()->title(), "Deals");
  auto& list = *nav.activeScreen()->findAs<platform::List>("list");
  EXPECT_EQ(support::rowTexts(list), (std::vector<std::string>{"Two For One", "Late Checkout", "Early Bird"}));
  // Both input forms, 2013-05-01 and 06/01/2013, come out as month/day/year. A text that is no
  // date, such as "never", and a missing date both become empty, while the words and the dash
  // around them stay.
  EXPECT_EQ(support::rowTexts(list, "datesLabel"),
            (std::vector<std::string>{"Available 05/01/2013 - 05/31/2013", "Available 06/01/2013 - ", "Available  - "}));
  EXPECT_EQ(support::rowTexts(list, "addressLabel"),
            (std::vector<std::string>{"2 Levee Rd", "2 Levee Rd", "2 Levee Rd"}));

  // The defaulted comparison lets one expectation check the four flags of a row together.
  struct Parts {
    bool disclaimer, phone, book, share;
    bool operator==(const Parts&) const = default;
  };
  auto parts = [&](std::size_t row) {
    auto* r = list.rendererFor(row);
    return Parts{r->find("disclaimerLabel")->isShown(), r->find("phoneButton")->isShown(),
                 r->find("bookButton")->isShown(), r->find("shareButton")->isShown()};
  };
  EXPECT_EQ(parts(0), (Parts{false, true, true, true}));
  EXPECT_EQ(parts(1), (Parts{true, false, true, true}));   // a link without a scheme books over http
  EXPECT_EQ(parts(2), (Parts{false, false, false, true}));  // one with another scheme does not

  auto button = [&](std::size_t row, const char* id) { return list.rendererFor(row)->findAs<platform::Button>(id); };
  ASSERT_TRUE(button(0, "phoneButton")->tap());
  ASSERT_TRUE(button(0, "bookButton")->tap());
  ASSERT_TRUE(button(1, "bookButton")->tap());
  EXPECT_EQ(fx.device.opener().opened(),
            (std::vector<std::string>{"tel:5045550123", "https://book.vel/1", "http://www.book.vel/late"}));

  ASSERT_TRUE(button(1, "shareButton")->tap());
  fx.driver().settle();
  EXPECT_EQ(nav.stackClassNames().back(), "ShareTextView");
  const RecordPtr& data = nav.activeScreen()->data().asRecord();
  ASSERT_NE(data, nullptr);
  // The tap was on the second deal, yet the share data holds the selected listing, the same record
  // and not a copy, and a null event.
  EXPECT_EQ(data->get("location").asRecord(), listing);
  EXPECT_TRUE(data->get("event").isNull());
}

}  // namespace
