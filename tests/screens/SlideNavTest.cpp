#include <gtest/gtest.h>

#include "guide/Trevalo.h"
#include "guide/renderers/SlideNavListItemRenderer.h"
#include "guide/views/SlideNav.h"
#include "support/AppFixture.h"

namespace {

using guide::SlideNavListItemRenderer;

// app and nav refer to objects inside fx, so fx must stay declared before them.
struct SlideNavTest : ::testing::Test {
  support::AppFixture fx{{.listings = false}};
  guide::Trevalo& app = dynamic_cast<guide::Trevalo&>(fx.app());
  guide::SlideNav& nav = dynamic_cast<guide::SlideNav&>(*app.leftNav().activeScreen());

  // The labels of the rows the menu shows (rows 0 high are not shown).
  std::vector<std::string> shownRows() {
    // Pending work has to finish first, or the heights read below could be those from before a
    // tap.
    fx.driver().settle();
    std::vector<std::string> rows;
    for (auto* r : nav.slideNavList().renderers())
      if (r->isShown()) rows.push_back(r->data()->get("displayName").asText());
    return rows;
  }
};

const std::vector<std::string> kTopLevel = {"Home",    "Featured", "Things To Do", "Deals",
                                            "Near Me", "My Trips", "Walking Tours"};

TEST_F(SlideNavTest, ThingsToDoFoldsItsChildrenOutAndInWithoutAskingTheShell) {
  // Seven top-level sections and the seven children of Things To Do.
  EXPECT_EQ(fx.model().navListDP.size(), 14u);
  EXPECT_EQ(shownRows(), kTopLevel);
  // Things To Do is row 2, so its children take rows 3 to 9 and this is the first of them. The
  // renderer is there even though the row is folded.
  auto* child = dynamic_cast<SlideNavListItemRenderer*>(nav.slideNavList().rendererFor(3));
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->currentState(), "childMinified");
  EXPECT_EQ(child->height(), 0);

  ASSERT_TRUE(fx.driver().menu());
  // The number of screen changes so far. It must be the same at the end, which shows that folding
  // never reaches the right navigator.
  auto changes = app.rightNav().changes().size();
  ASSERT_TRUE(fx.driver().tap("Things To Do"));
  auto unfolded = shownRows();
  EXPECT_EQ(unfolded.size(), 14u);
  EXPECT_EQ(unfolded[3], "Places To Dine");
  EXPECT_EQ(unfolded[9], "Tours");
  EXPECT_EQ(child->currentState(), "child");
  ASSERT_TRUE(fx.driver().tap("Things To Do"));
  EXPECT_EQ(shownRows(), kTopLevel);
  // Gives a delayed screen change or a closing menu time to happen before checking that neither
  // did.
  ASSERT_TRUE(fx.driver().wait(300));
  EXPECT_EQ(app.rightNav().changes().size(), changes);
  EXPECT_EQ(app.currentState(), "menu");
}

TEST_F(SlideNavTest, TheSectionAlreadyShownIsMadeAfresh) {
  // Each screen shown is marked; a screen made afresh carries no mark.
  auto markShown = [&] { app.rightNav().activeScreen()->setId("shown before the tap"); };
  auto shownIsNew = [&] { return app.rightNav().activeScreen()->id() != "shown before the tap"; };
  ASSERT_TRUE(fx.driver().menu());
  markShown();
  ASSERT_TRUE(fx.driver().tap("Home"));
  EXPECT_TRUE(shownIsNew());
  markShown();
  ASSERT_TRUE(fx.driver().tap("Home"));  // the selected row acts again
  EXPECT_TRUE(shownIsNew());
  const auto& changes = app.rightNav().changes();
  ASSERT_GE(changes.size(), 3u);
  EXPECT_EQ(changes[changes.size() - 2].describe(), "replace HomeView -> HomeView (cross-fade 250ms)");
  EXPECT_EQ(changes.back().describe(), "replace HomeView -> HomeView (cross-fade 250ms)");
  ASSERT_TRUE(fx.driver().wait(250));
  EXPECT_EQ(app.currentState(), "default");
}

TEST(SlideNavWithoutFeaturedTest, ThingsToDoStillFindsItsChildren) {
  support::AppFixture fx({.listings = false, .nowMs = 0});  // the sample's featured window is closed
  auto& app = dynamic_cast<guide::Trevalo&>(fx.app());
  auto& nav = dynamic_cast<guide::SlideNav&>(*app.leftNav().activeScreen());
  // With Featured gone, every later row moves up by one and the first child is row 2 instead of 3.
  // Children found by a fixed position would be wrong here.
  ASSERT_EQ(fx.model().navListDP.size(), 13u);
  ASSERT_TRUE(fx.driver().menu());
  EXPECT_FALSE(fx.driver().sees("Featured"));
  ASSERT_TRUE(fx.driver().tap("Things To Do"));
  int shown = 0;
  for (auto* r : nav.slideNavList().renderers()) shown += r->isShown();
  // Six top-level rows and seven unfolded children.
  EXPECT_EQ(shown, 13);
  EXPECT_TRUE(fx.driver().sees("Places To Dine"));
}

TEST(SlideNavListItemRendererTest, EachSectionSetsStateIconAndTitleAfresh) {
  auto section = [](std::initializer_list<platform::Record::Field> fields) { return platform::Record::make(fields); };
  auto home = section({{"name", "home"},
                       {"displayName", "Home"},
                       {"listView", "HomeView"},
                       {"subSection", false},
                       {"parent", false},
                       {"icon", true}});
  auto deals = section({{"name", "deals"},
                        {"displayName", "Deals"},
                        {"listView", "DealsListView"},
                        {"subSection", false},
                        {"parent", false},
                        {"icon", true}});
  // The parent has no listView, so there is no screen for it to open.
  auto parent = section({{"name", "thingsToDo"},
                         {"displayName", "Things To Do"},
                         {"listView", nullptr},
                         {"subSection", false},
                         {"parent", true},
                         {"icon", true}});
  auto child = section({{"name", "placesToDine"},
                        {"displayName", "Places To Dine"},
                        {"listView", "DiningListView"},
                        {"subSection", true},
                        {"parentName", "thingsToDo"},
                        {"parent", false},
                        {"icon", false}});

  // One row is reused for all the sections, so a flag, icon or height left over from the previous
  // one would show up.
  SlideNavListItemRenderer row;
  row.setData(home);
  EXPECT_EQ(row.currentState(), "default");
  EXPECT_TRUE(row.isHome);
  row.setData(deals);
  EXPECT_FALSE(row.isHome);
  EXPECT_TRUE(row.isDeals);
  EXPECT_TRUE(row.findAs<platform::Image>("dealsImage")->visible());
  EXPECT_FALSE(row.findAs<platform::Image>("homeImage")->visible());
  EXPECT_EQ(row.findAs<platform::Label>("titleLabel")->text(), "Deals");

  row.setData(parent);
  EXPECT_EQ(row.currentState(), "parent");
  EXPECT_TRUE(row.isThingsToDo);
  EXPECT_FALSE(row.isDeals);

  row.setData(child);
  EXPECT_EQ(row.currentState(), "childMinified");
  EXPECT_FALSE(row.isThingsToDo);
  EXPECT_EQ(row.height(), 0);
  // Unfolding takes the row from 0 to its full height of 44 px.
  row.toggleFolded();
  EXPECT_EQ(row.currentState(), "child");
  EXPECT_EQ(row.height(), 44);
  row.setData(child);  // given its section again, a child row comes up folded
  EXPECT_EQ(row.currentState(), "childMinified");

  // A folded row draws no separator; an unfolded one does.
  auto lines = [&] {
    // Drawing happens in validation, so without this the commands counted would be those of the
    // previous state.
    row.validateNow();
    int n = 0;
    for (auto& c : row.graphics().commands()) n += c.op == platform::DrawCommand::Op::LineTo;
    return n;
  };
  EXPECT_EQ(lines(), 0);
  row.toggleFolded();
  EXPECT_EQ(lines(), 1);
}

}  // namespace
