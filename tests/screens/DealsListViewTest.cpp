// The deals list of the sample app: a tap selects the deal and its open
// listing, or no listing when that one is not open.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"
#include "support/ListRows.h"

namespace {

using ::testing::ElementsAre;

class DealsListViewTest : public ::testing::Test {
 protected:
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

TEST_F(DealsListViewTest, TapSelectsTheDealAndItsOpenListing) {
  const struct {
    const char* offer;
    std::int64_t listing;  // 0: the deal's listing is not open
  } cases[] = {{"501", 1002}, {"510", 0}, {"505", 3002}, {"503", 2003}};

  nav.replaceScreen("DealsListView");
  fx.driver().settle();
  EXPECT_EQ(nav.activeScreen()->title(), "Deals");
  auto list = [this] { return nav.activeScreen()->findAs<platform::List>("list"); };
  EXPECT_EQ(list()->rowCount(), model.deals.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offer);
    std::size_t row = 0;
    while (row < model.deals.size() && model.deals[row]->get("OfferID").toText() != c.offer) ++row;
    ASSERT_LT(row, model.deals.size());

    ASSERT_TRUE(list()->tapRow(row));
    EXPECT_EQ(model.selectedDealObject, model.deals[row]);
    platform::RecordPtr expected;
    for (auto& listing : model.allLocations)
      if (listing->get("LocationID").asInt() == c.listing) expected = listing;
    EXPECT_EQ(model.selectedDealLocationObject, expected);
    EXPECT_THAT(nav.stackClassNames(), ElementsAre("DealsListView", "DealSingleView"));
    nav.popScreen();
    fx.driver().settle();
  }
}

// The sample's deal whose link names no scheme still books, over http.
TEST_F(DealsListViewTest, ASampleLinkWithoutASchemeBooksOverHttp) {
  ASSERT_TRUE(fx.driver().tap("dealsActionButton"));
  ASSERT_TRUE(fx.driver().tap("No Cover Before Nine"));
  ASSERT_EQ(nav.stackClassNames().back(), "DealSingleView");
  ASSERT_TRUE(fx.driver().tap("bookButton"));
  EXPECT_EQ(fx.device.opener().opened(), std::vector<std::string>{"http://www.cellar.example/early"});
}

}  // namespace
