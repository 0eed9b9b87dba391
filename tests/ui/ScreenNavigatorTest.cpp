/*
 * Tests how a navigator stacks, covers, rebuilds and drops screens, and how a split screen hands
 * widths to them. The screens write their hooks into one shared journal, and the tests compare
 * that journal with the exact order expected. Stack changes take effect within the call, while a
 * dropped screen object is destroyed later, so tests call settle() before they look for a
 * "destroyed" entry. The navigator's own record of changes is checked separately, through the
 * description of each one.
 */
#include "platform/ui/ScreenNavigator.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/SplitScreen.h"

namespace {

using platform::ScreenTransition;
using ::testing::ElementsAre;

// Shared by all screens at file scope, because the registry's factories build them without
// arguments. It outlives a single test, and screens destroyed during teardown still write to it,
// so it must be cleared before use.
std::vector<std::string> journal;

// Writes its class name and each hook into the journal.
class LoggingScreen : public platform::Screen {
 public:
  ~LoggingScreen() override { journal.push_back(className() + " destroyed"); }
  // Data and context are written on either side of a slash; when neither was given, the entry ends
  // in "/" alone.
  void created() override { journal.push_back(className() + " created " + data().toText() + "/" + context().toText()); }
  void activated() override { journal.push_back(className() + " activated"); }
  void deactivated() override { journal.push_back(className() + " deactivated"); }
  void removed() override { journal.push_back(className() + " removed"); }
};

class KeptScreen : public LoggingScreen {
 public:
  // Set in the constructor, so the flag is in place before the navigator can cover the screen.
  KeptScreen() { setKeepAlive(true); }
};

// Pops itself from its own button: the screen must outlive the tap.
class SelfPoppingScreen : public LoggingScreen {
 public:
  SelfPoppingScreen() {
    auto& back = header().left().add<platform::Button>("backButton", "Back");
    // hold() ties the subscription to the screen. The listener pops the very screen that owns the
    // button, so the pop runs inside the button's own tap.
    hold(back.onClick([this] { navigator()->popScreen(); }));
  }
};

// Writes its width at created() and at each size change into the journal.
class SizedScreen : public platform::Screen {
 public:
  SizedScreen() {
    // The entry names the navigator, which tells the two panes apart. The navigator must therefore
    // be known to the screen before its first size change, even when that comes ahead of
    // created().
    hold(addEventListener(RESIZE, [this](const platform::Event&) { journal.push_back(navigator()->id() + " resized " + widthText()); }));
  }
  void created() override { journal.push_back("created " + widthText()); }
  std::string widthText() const { return platform::Value(width()).toText(); }
};

class ScreenNavigatorTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    journal.clear();
    // NavA and NavB share one C++ class, yet the journal tells them apart: className() gives the
    // name they were registered under, not the type.
    platform::ScreenRegistry::add("NavA", [] { return std::make_unique<LoggingScreen>(); });
    platform::ScreenRegistry::add("NavB", [] { return std::make_unique<LoggingScreen>(); });
    platform::ScreenRegistry::add("NavKept", [] { return std::make_unique<KeptScreen>(); });
    platform::ScreenRegistry::add("NavSized", [] { return std::make_unique<SizedScreen>(); });
    platform::ScreenRegistry::add("NavSelfPop", [] { return std::make_unique<SelfPoppingScreen>(); });
    nav = &app.add<platform::ScreenNavigator>("nav", "NavA");
    app.start();
  }
  std::vector<std::string> describedChanges() const {
    std::vector<std::string> out;
    for (auto& c : nav->changes()) out.push_back(c.describe());
    return out;
  }

  platform::Application app;
  platform::ScreenNavigator* nav = nullptr;
};

TEST_F(ScreenNavigatorTest, RecordsPushPopAndReplaceWithTheTransitionThatPlayed) {
  nav->pushScreen("NavB", {}, {}, ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Up));
  auto fade = ScreenTransition::crossFade(100);
  // Changed before it plays, so the record must show 250, not the 100 it was made with. The later
  // change to 999 works on the same shared object and must not reach the record.
  fade->setDuration(250);
  nav->replaceScreen("NavKept", {}, {}, fade);
  fade->setDuration(999);  // the record keeps what played
  nav->popScreen();

  EXPECT_THAT(describedChanges(),
              ElementsAre("first NavA (slide push left 300ms, default)", "push NavA -> NavB (slide cover up 300ms)",
                          "replace NavB -> NavKept (cross-fade 250ms)", "pop NavKept -> NavA (slide push right 300ms, default)"));
  EXPECT_THAT(nav->stackClassNames(), ElementsAre("NavA"));
  // A refused pop leaves no trace: the first screen, the push, the replace and the pop make four
  // changes, and the count stays there.
  EXPECT_FALSE(nav->popScreen());  // the last screen stays
  EXPECT_EQ(nav->changes().size(), 4u);
}

TEST_F(ScreenNavigatorTest, ACoveredScreenIsRebuiltFromItsClassDataAndContext) {
  // Replacing NavA with itself is a way to give the bottom entry data and a context, which must
  // survive while it is covered.
  nav->replaceScreen("NavA", platform::Value("listing 7"), platform::Value("dining"));
  settle();
  journal.clear();
  nav->pushScreen("NavB");
  settle();
  // The covered entry has no screen object left, just what is needed to build one again.
  EXPECT_EQ(nav->screenAt(0), nullptr);
  EXPECT_THAT(journal, ElementsAre("NavA deactivated", "NavA removed", "NavB created /", "NavB activated", "NavA destroyed"));

  journal.clear();
  nav->popScreen();
  settle();
  // NavA is created anew with the stored "listing 7" and "dining". The popped NavB is destroyed
  // after its successor is active, so code still running in it does not lose its object.
  EXPECT_THAT(journal, ElementsAre("NavB deactivated", "NavB removed", "NavA created listing 7/dining", "NavA activated",
                                   "NavB destroyed"));
  EXPECT_NE(nav->activeScreen(), nullptr);
}

TEST_F(ScreenNavigatorTest, AKeepAliveScreenIsKeptWhileCovered) {
  nav->pushScreen("NavKept");
  // Remembered as a pointer, because a rebuilt screen could have the same class name; equality
  // below shows that it is the same object.
  platform::Screen* kept = nav->activeScreen();
  settle();
  journal.clear();
  nav->pushScreen("NavB");
  nav->popScreen();
  settle();
  EXPECT_EQ(nav->activeScreen(), kept);
  // NavKept is deactivated and activated but neither removed nor created again. NavB, which is not
  // kept, goes through its whole life, and its destruction waits until the loop runs.
  EXPECT_THAT(journal, ElementsAre("NavKept deactivated", "NavB created /", "NavB activated", "NavB deactivated",
                                   "NavB removed", "NavKept activated", "NavB destroyed"));
}

TEST_F(ScreenNavigatorTest, AnUnbuiltClassShowsAPlaceholderTitledWithItsName) {
  // No factory is registered here for this name. The push still succeeds, and the stack lists the
  // asked name as if the class existed.
  nav->pushScreen("LocationDetailView");
  ASSERT_NE(nav->activeScreen(), nullptr);
  EXPECT_EQ(nav->activeScreen()->title(), "LocationDetailView");
  EXPECT_EQ(nav->activeScreen()->className(), "LocationDetailView");
  EXPECT_THAT(nav->stackClassNames(), ElementsAre("NavA", "LocationDetailView"));
}

TEST_F(ScreenNavigatorTest, AScreenPoppedFromItsOwnButtonFinishesTheTapAndHearsNoMore) {
  platform::EventDispatcher model;
  nav->pushScreen("NavSelfPop");
  int heard = 0;
  // Ties a listener on an outside dispatcher to the screen, as a screen following a longer-lived
  // model would do.
  nav->activeScreen()->hold(model.addEventListener("received", [&](const platform::Event&) { ++heard; }));
  auto* back = nav->activeScreen()->findAs<platform::Button>("backButton");
  ASSERT_TRUE(back->tap());
  // The popped screen has not been destroyed yet, so silence here means its held subscriptions
  // ended when it was removed, not in its destructor.
  model.dispatchEvent(platform::Event("received"));  // before the screen object is gone
  settle();
  EXPECT_EQ(heard, 0);
  EXPECT_THAT(nav->stackClassNames(), ElementsAre("NavA"));
  EXPECT_EQ(journal.back(), "NavSelfPop destroyed");
}

// Kept apart from the fixture above, so that no logging screens from its navigator mix their
// entries with the width entries.
class ScreenSizeTest : public uitest::UiFixture {};

TEST_F(ScreenSizeTest, ContentScreensTakeTheSplitScreensWidthBeforeCreatedAndFollowItsChanges) {
  platform::ScreenRegistry::add("NavSized", [] { return std::make_unique<SizedScreen>(); });
  platform::Application app;
  auto& svn = app.add<platform::SplitScreen>("svn", std::make_unique<platform::ScreenNavigator>("menu", "NavSized"),
                                             std::make_unique<platform::ScreenNavigator>("content", "NavSized"));
  // Closes the menu before the screens are built, so its screen has no width change to announce in
  // the first layout.
  svn.first().setWidth(0);
  app.start();
  journal.clear();  // made before anything was laid out
  settle();
  EXPECT_THAT(journal, ElementsAre("content resized 320")) << "the device's full width";
  EXPECT_EQ(svn.first().activeScreen()->width(), 0);

  journal.clear();
  svn.second().pushScreen("NavSized");
  // Checked without settle(): once the navigator has been laid out, a pushed screen gets its width
  // within the call and can already use it in created().
  EXPECT_THAT(journal, ElementsAre("content resized 320", "created 320"));

  journal.clear();
  // The content takes the split screen's full 250, not 250 - 100 = 150. The menu's width is not
  // subtracted from it.
  svn.setWidth(250);
  svn.first().setWidth(100);  // the menu opens beside the content, which keeps its width
  settle();
  EXPECT_THAT(journal, ElementsAre("menu resized 100", "content resized 250"));
  EXPECT_EQ(svn.second().activeScreen()->width(), 250);
}

}  // namespace
