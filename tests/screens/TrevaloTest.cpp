/*
 * Drives the whole application through the fixture's driver and checks the state name, the left
 * and right navigators and the model after each step. Time is moved by hand with wait(), so the
 * 250 ms delays can be checked to the millisecond. Each test builds its own fixture, and the
 * sizing test builds one per table row, so no menu state, timer or request log carries over. The
 * tests turn listings off, which gives them an empty application folder without a database.
 */
#include <gtest/gtest.h>

#include "guide/Trevalo.h"
#include "guide/events/ViewEvent.h"
#include "support/AppFixture.h"

namespace {

using platform::ScreenNavigator;

// The cast is to a reference, so an application of another type throws std::bad_cast here instead
// of handing the test a null pointer.
guide::Trevalo& shell(support::AppFixture& fx) { return dynamic_cast<guide::Trevalo&>(fx.app()); }

std::string currentCategory(support::AppFixture& fx) {
  auto section = fx.model().getCurrentToDoSection();
  return section ? section->get("name").asText() : "";
}

// Needs a screen on the right navigator. It stops at the first hidden control, and a header with
// no right-hand controls counts as visible.
bool rightButtonsVisible(guide::Trevalo& app) {
  for (auto& control : app.rightNav().activeScreen()->header().right().children())
    if (!control->visible()) return false;
  return true;
}

TEST(TrevaloTest, StartsWithTheMenuBesideTheHomeScreenAndItsTiles) {
  support::AppFixture fx({.listings = false});
  auto& app = shell(fx);
  EXPECT_EQ(app.currentState(), "default");
  EXPECT_EQ(app.leftNav().stackClassNames(), std::vector<std::string>{"SlideNav"});
  EXPECT_EQ(app.rightNav().stackClassNames(), std::vector<std::string>{"HomeView"});
  EXPECT_EQ(app.leftNav().width(), 0);
  EXPECT_EQ(app.appWidth, 320);
  auto text = fx.driver().screenText();
  EXPECT_EQ(text.find("SlideNav"), std::string::npos) << text;  // the menu pane is closed
  for (const char* tile : {"homeButton1", "homeButton2", "homeButton6", "(tile2)", "(tile6)"})
    EXPECT_NE(text.find(tile), std::string::npos) << tile << "\n" << text;
  EXPECT_NE(text.find("Near Me"), std::string::npos);
}

TEST(TrevaloTest, MenuSectionCrossFadesInThenClosesTheMenu) {
  support::AppFixture fx({.listings = false});
  auto& app = shell(fx);
  auto& d = fx.driver();
  ASSERT_TRUE(d.menu());
  EXPECT_EQ(app.currentState(), "menu");
  EXPECT_EQ(app.leftNav().width(), guide::Trevalo::MENU_WIDTH);
  EXPECT_EQ(app.rightNav().x(), guide::Trevalo::MENU_WIDTH);
  ASSERT_TRUE(d.wait(250));  // the menu has opened: the content's right header buttons hide
  EXPECT_FALSE(rightButtonsVisible(app));

  ASSERT_TRUE(d.tap("Things To Do"));
  // Counted after "Things To Do", so changes()[before] is the first change that "Places To Dine"
  // causes, whatever the earlier tap did.
  auto before = app.rightNav().changes().size();
  ASSERT_TRUE(d.tap("Places To Dine"));
  // Must be an ASSERT: without a new change the index below would be past the end.
  ASSERT_GT(app.rightNav().changes().size(), before);
  const auto& change = app.rightNav().changes()[before];
  EXPECT_EQ(change.action, ScreenNavigator::Change::Action::Replace);
  EXPECT_EQ(change.from, "HomeView");
  EXPECT_EQ(change.to, "DiningListView");
  EXPECT_EQ(change.transition.kind(), platform::ScreenTransition::Kind::CrossFade);
  EXPECT_EQ(change.transition.duration(), 250);
  EXPECT_EQ(currentCategory(fx), "dining");
  // The stack lists its bottom screen first. Only that one is compared, as a filter screen may lie
  // on top of the list on a first visit.
  EXPECT_EQ(app.rightNav().stackClassNames().front(), "DiningListView");

  // 249 ms and then 1 ms pin the closing to exactly 250 ms after the tap, the length of the
  // cross-fade.
  ASSERT_TRUE(d.wait(249));
  EXPECT_EQ(app.currentState(), "menu");
  ASSERT_TRUE(d.wait(1));
  EXPECT_EQ(app.currentState(), "default");
  EXPECT_EQ(app.leftNav().width(), 0);
  EXPECT_EQ(app.rightNav().x(), 0);
  ASSERT_TRUE(d.wait(250));  // the menu has closed: they show again
  EXPECT_TRUE(rightButtonsVisible(app));
}

TEST(TrevaloTest, TheTimerOfASectionChangeClosesAMenuReopenedMeanwhile) {
  support::AppFixture fx({.listings = false});
  auto& app = shell(fx);
  auto& d = fx.driver();
  ASSERT_TRUE(d.menu());
  ASSERT_TRUE(d.tap("My Trips"));
  // The tap starts a 250 ms delay. 100 ms pass here, the menu is closed and reopened at that same
  // instant, and the 150 ms below complete the delay. The menu then closes, so reopening it
  // neither cancels nor restarts the timer.
  ASSERT_TRUE(d.wait(100));
  ASSERT_TRUE(d.menu());
  EXPECT_EQ(app.currentState(), "default");
  ASSERT_TRUE(d.menu());
  EXPECT_EQ(app.currentState(), "menu");
  ASSERT_TRUE(d.wait(150));
  EXPECT_EQ(app.currentState(), "default");
  EXPECT_EQ(app.rightNav().stackClassNames(), std::vector<std::string>{"MyTripsView"});
}

TEST(TrevaloTest, SectionWithoutScreenChangesNothing) {
  support::AppFixture fx({.listings = false});
  auto& app = shell(fx);
  ASSERT_TRUE(fx.driver().menu());
  auto thingsToDo = fx.model().appSections[2];
  // Guards the fixed index above: if the sections were reordered, the events below would carry
  // another section.
  ASSERT_EQ(thingsToDo->get("name").asText(), "thingsToDo");
  auto changes = app.rightNav().changes().size();
  app.rightNav().dispatchEvent(guide::ViewEvent(guide::ViewEvent::CHANGE_VIEW, thingsToDo, true));
  app.rightNav().dispatchEvent(guide::ViewEvent(guide::ViewEvent::CHANGE_VIEW, nullptr, true));
  // Twice the 250 ms delay, so a timer wrongly started by either event would have fired before the
  // checks.
  ASSERT_TRUE(fx.driver().wait(500));
  EXPECT_EQ(app.rightNav().changes().size(), changes);
  EXPECT_EQ(app.currentState(), "menu");
}

// Each start registers the device with the sender number and reports the id
// it was given, URL-encoded, to the content server the guide runs on.
TEST(TrevaloTest, EveryStartRegistersForPushAndReportsTheId) {
  // Not started yet, because push support has to be set up before the first start registers the
  // device.
  support::AppFixture fx({.listings = false, .start = false});
  const std::string report = "/push/wp-content/themes/push/includes/gcm/register.php?regId=";
  // Searches the whole request log on each call and keeps what follows regId=, in order of
  // arrival. A call after the restart therefore returns both runs' ids.
  auto reports = [&] {
    std::vector<std::string> sent;
    for (auto& target : fx.requested())
      if (target.starts_with(report)) sent.push_back(target.substr(report.size()));
    return sent;
  };
  // The id holds characters that mean something in a query. Unencoded, its & would begin a second
  // regId parameter. The space must become %20, and the two UTF-8 bytes of the accented letter
  // %C3%A9.
  fx.device.push().makeSupported("APA91b:x/y+z=1 \xC3\xA9&regId=forged");
  fx.start();
  EXPECT_EQ(fx.device.push().registrations(), std::vector<std::string>{fx.settings.pushSenderId});
  EXPECT_EQ(reports(), std::vector<std::string>{"APA91b%3Ax%2Fy%2Bz%3D1%20%C3%A9%26regId%3Dforged"});

  fx.device.push().makeSupported("second-run");
  fx.restart();
  // The device belongs to the fixture and outlives restart(), so its registrations add up over
  // both runs.
  EXPECT_EQ(fx.device.push().registrations().size(), 2u);
  EXPECT_EQ(reports(), (std::vector<std::string>{"APA91b%3Ax%2Fy%2Bz%3D1%20%C3%A9%26regId%3Dforged", "second-run"}));
}

// The split screen is sized for densities 160 and 320 (above 720 pixels wide) only.
struct Sizing {
  platform::ScreenMetrics metrics;
  std::optional<double> width;   // none: as laid out
  std::optional<double> height;  // none: as laid out
  // Expected on both axes. At density 160 a width of 480 gives 480 / 320 = 1.5; at 320 a width of
  // 768 gives 768 / 640 = 1.2.
  double scale;
  // The full height brought to density 160: 1280 * 160 / 320 = 640, and 1920 * 160 / 240 = 1280.
  int appHeight;
};

TEST(TrevaloTest, SplitScreenIsSizedByDensity) {
  const Sizing table[] = {
      {{160, 320, 480}, 320, 455, 1, 480},
      {{160, 320, 546}, 320, 521, 1, 546},
      {{160, 320, 568}, 320, 543, 1, 568},
      {{160, 480, 816}, 320, std::nullopt, 1.5, 816},  // r exactly 1.7: height as laid out
      {{320, 768, 1280}, std::nullopt, 455, 1.2, 640},
      {{320, 800, 1280}, std::nullopt, 455, 1.25, 640},
      {{320, 800, 1360}, std::nullopt, std::nullopt, 1.25, 680},
      {{320, 720, 1280}, std::nullopt, std::nullopt, 1, 640},
      {{320, 640, 1136}, std::nullopt, std::nullopt, 1, 568},
      {{240, 1080, 1920}, std::nullopt, std::nullopt, 1, 1280},
  };
  for (const auto& c : table) {
    auto m = c.metrics;
    SCOPED_TRACE(std::to_string(m.densityClass) + " " + std::to_string(m.fullWidth) + "x" +
                 std::to_string(m.fullHeight));
    support::AppFixture fx({.listings = false, .metrics = m});
    auto& svn = shell(fx).svn();
    // Both sides are optionals, so a row with none passes only if no explicit size was set.
    EXPECT_EQ(svn.explicitWidth(), c.width);
    EXPECT_EQ(svn.explicitHeight(), c.height);
    EXPECT_DOUBLE_EQ(svn.scaleX(), c.scale);
    EXPECT_DOUBLE_EQ(svn.scaleY(), c.scale);
    EXPECT_EQ(fx.model().nativeDPI, m.densityClass);
    EXPECT_EQ(fx.model().appWidth, m.fullWidth);
    EXPECT_EQ(fx.model().appHeight, c.appHeight);
  }
}

}  // namespace
