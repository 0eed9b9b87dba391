// The walking-tour chooser in the sample app: opened from the home screen, its
// first two tours waiting for the tours model's "ready", and a choice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "guide/models/ToursModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using ::testing::ElementsAre;

class ToursViewTest : public ::testing::Test {
 protected:
  bool enabled(const char* id) { return nav.activeScreen()->findAs<platform::Button>(id)->enabled(); }

  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
};

TEST_F(ToursViewTest, FirstTwoToursWaitForReadyThenAChoiceOpensItsLandingScreen) {
  ASSERT_TRUE(fx.driver().tap("toursActionButton"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursView"));
  EXPECT_EQ(nav.activeScreen()->title(), "Tours");
  EXPECT_FALSE(enabled("tremeButton"));
  EXPECT_FALSE(enabled("riverButton"));
  for (const char* id : {"canalButton", "lgbtButton", "cityparkButton"}) EXPECT_TRUE(enabled(id)) << id;

  ASSERT_TRUE(fx.driver().wait(1));
  EXPECT_TRUE(enabled("tremeButton"));
  EXPECT_TRUE(enabled("riverButton"));

  ASSERT_TRUE(fx.driver().tap("riverButton"));
  EXPECT_EQ(guide::ToursModel::getInstance().selectedTour, "riverfront");
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursView", "ToursLandingView"));

  // The chooser made again on the way back heard "ready" long ago.
  ASSERT_TRUE(fx.driver().back());
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursView"));
  EXPECT_TRUE(enabled("tremeButton"));
  ASSERT_TRUE(fx.driver().tap("tremeButton"));
  EXPECT_EQ(guide::ToursModel::getInstance().selectedTour, "treme");
}

// A tours file without some tours: their buttons stay off, so no landing screen
// is ever made for a tour that does not exist.
TEST(ToursViewBrokenFileTest, ToursTheFileLacksCannotBeChosen) {
  support::AppFixture fx(support::AppOptions{.listings = false});
  std::ofstream(fx.root / "app" / "tours.json") << R"({"tours": {"canal": {"title": "Canal", "stops": []}}})";
  auto& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  nav.pushScreen("ToursView");
  ASSERT_TRUE(fx.driver().wait(1));
  for (const char* id : {"tremeButton", "riverButton", "lgbtButton", "cityparkButton"})
    EXPECT_FALSE(nav.activeScreen()->findAs<platform::Button>(id)->enabled()) << id;
  EXPECT_TRUE(nav.activeScreen()->findAs<platform::Button>("canalButton")->enabled());
}

}  // namespace
