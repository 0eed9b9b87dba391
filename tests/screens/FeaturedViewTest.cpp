/*
 * Drives the featured page inside the running sample app, reaching it by the home tile or by the
 * menu, and checks its title, its web pane and its browser buttons. The clock or a served
 * configuration is set up before the app starts, because both decide what the home screen offers.
 * The pane belongs to the page but is also listed on the stage, so the tests follow its viewport
 * through the opening and closing of the menu and expect it to be gone from the stage once the
 * screen is left.
 */
#include <gtest/gtest.h>

#include "guide/Trevalo.h"
#include "guide/views/FeaturedView.h"
#include "support/AppFixture.h"

namespace {

guide::Trevalo& shell(support::AppFixture& fx) { return dynamic_cast<guide::Trevalo&>(fx.app()); }

// Opens the featured page through the menu and lets the menu close.
guide::FeaturedView& openFeatured(support::AppFixture& fx) {
  // These are EXPECT checks because gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns a reference. If the page did not open, the cast below throws
  // and ends the test.
  EXPECT_TRUE(fx.driver().menu());
  EXPECT_TRUE(fx.driver().tap("Featured"));
  EXPECT_TRUE(fx.driver().wait(500));
  return dynamic_cast<guide::FeaturedView&>(*shell(fx).rightNav().activeScreen());
}

// True needs both buttons, so a false result says that at least one is hidden, not that both are.
bool browserButtonsVisible(guide::FeaturedView& page) {
  return page.find("browserBackButton")->visible() && page.find("browserForwardButton")->visible();
}

// Milliseconds, as the fixture's clock expects; the digits need 64 bits.
const std::int64_t kInWindow = 1'800'000'000'000;  // inside the sample site's featured window

TEST(FeaturedViewTest, ShowsThePageUnderTheFeaturedTitleAndBrowsesIt) {
  support::AppFixture fx({.listings = false, .nowMs = kInWindow});
  ASSERT_TRUE(fx.driver().tap("homeButton1"));  // the featured tile: no menu involved
  auto& page = dynamic_cast<guide::FeaturedView&>(*shell(fx).rightNav().activeScreen());
  EXPECT_EQ(page.title(), "Lantern Nights in Velmora");
  auto* pane = page.webView();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->location(), fx.server().baseUrl() + "/app/pages/zorvex.html");
  EXPECT_EQ(pane->viewPort(), (platform::Rect{0, 90, 320, 480 - 90}));
  // The buttons are hidden until a link in the page has been followed. After that they stay, even
  // when going back has reached the first entry, index 0.
  EXPECT_FALSE(browserButtonsVisible(page));

  ASSERT_TRUE(fx.driver().tap("See the programme"));
  EXPECT_TRUE(browserButtonsVisible(page));
  ASSERT_TRUE(fx.driver().tap("browserBackButton"));
  EXPECT_EQ(pane->historyIndex(), 0u);
  EXPECT_TRUE(browserButtonsVisible(page));
  ASSERT_TRUE(fx.driver().tap("browserForwardButton"));
  EXPECT_EQ(pane->historyIndex(), 1u);

  // Its own menu button hides the pane while the menu is open, and shows it again as it was.
  ASSERT_TRUE(fx.driver().tap("listButton"));
  EXPECT_EQ(shell(fx).currentState(), "menu");
  // An empty viewport is how the pane is hidden; the pane itself lives on, which is why its
  // history index is still 1 after the menu closes.
  EXPECT_TRUE(pane->viewPort().empty());
  ASSERT_TRUE(fx.driver().wait(250));
  ASSERT_TRUE(fx.driver().tap("listButton"));
  EXPECT_EQ(shell(fx).currentState(), "default");
  EXPECT_EQ(pane->viewPort(), (platform::Rect{0, 90, 320, 390}));
  EXPECT_EQ(pane->historyIndex(), 1u);
  ASSERT_TRUE(fx.driver().wait(250));
  EXPECT_TRUE(browserButtonsVisible(page));
  // Opening and closing the menu must reuse the one pane, not add a second.
  EXPECT_EQ(fx.app().stage().webPanes().size(), 1u);

  // The pane goes with its screen.
  ASSERT_TRUE(fx.driver().menu());
  ASSERT_TRUE(fx.driver().tap("Home"));
  EXPECT_TRUE(fx.app().stage().webPanes().empty());
}

TEST(FeaturedViewTest, ViewportTopDependsOnTheScaledLayout) {
  struct Case {
    platform::ScreenMetrics metrics;
    double top;
  };
  // The top depends on density class and width together: class 320 gives 180 at 1080 pixels but 90
  // at 720, and class 240 gives 90 at 1080. The pane takes the rest of the height, so the first
  // row expects 1920 - 180 = 1740.
  const Case table[] = {
      {{320, 1080, 1920}, 180},
      {{320, 720, 1280}, 90},
      {{240, 1080, 1920}, 90},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.metrics.densityClass) + " " + std::to_string(c.metrics.fullWidth));
    support::AppFixture fx({.listings = false, .metrics = c.metrics, .nowMs = kInWindow});
    auto& page = openFeatured(fx);
    ASSERT_NE(page.webView(), nullptr);
    EXPECT_EQ(page.webView()->viewPort(),
              (platform::Rect{0, c.top, double(c.metrics.fullWidth), c.metrics.fullHeight - c.top}));
  }
}

TEST(FeaturedViewTest, TitleJoinsSeveralStringsAndStaysWithoutConfiguration) {
  {
    support::AppFixture fx({.listings = false, .start = false});
    // The app is held back until this page is in place, since the configuration is fetched as it
    // starts. The title list ["A","B"] is joined with a bare comma.
    fx.serve("/config/", R"({"page":{"custom_fields":{"featured_title":["A","B"],"target_section_1":["1-0"]}}})");
    fx.start();
    EXPECT_EQ(openFeatured(fx).title(), "A,B");
  }
  support::AppFixture fx({.listings = false, .start = false});
  // With a configuration that cannot be parsed, the menu still leads to the page and the pane
  // still loads. Only the screen's title is affected: it stays at the class name, while the pane
  // keeps the title of the web page.
  fx.serve("/config/", "not json");
  fx.start();
  auto& page = openFeatured(fx);
  EXPECT_EQ(page.title(), "FeaturedView");
  ASSERT_NE(page.webView(), nullptr);
  EXPECT_EQ(page.webView()->title(), "Lantern Nights in Velmora");
}

}  // namespace
