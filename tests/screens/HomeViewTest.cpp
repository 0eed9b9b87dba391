/*
 * Checks how the home screen turns the served configuration into tiles, pictures, menu rows and
 * section changes. Most tests build a page of custom fields, serve it before the app starts and
 * then read the results from the shared model, which outlives any single home screen. That sharing
 * is the point of several tests: the configuration is handled once, its pictures may land after
 * the screen was replaced or covered, and a later home screen shows what the model holds. The
 * featured window, judged by the fixture's clock, decides what tile 1 shows and opens.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>

#include "guide/Trevalo.h"
#include "guide/views/HomeView.h"
#include "support/AppFixture.h"

namespace {

using Fields = std::map<std::string, std::string>;
// The configuration's dates are in seconds and the clock is in milliseconds, hence the T * 1000
// below. The 64-bit type matters, as that product is far beyond 32 bits.
constexpr std::int64_t T = 1'700'000'000;  // seconds of Unix time

// A home configuration page whose custom fields each hold one text.
std::string configPage(const Fields& fields) {
  // Keys and values go in unescaped, so they must not contain quotes or backslashes. Two fields
  // a=1 and b=2 give "a":["1"],"b":["2"].
  std::string json = R"({"status":"ok","page":{"id":4,"custom_fields":{)";
  const char* comma = "";
  for (auto& [key, value] : fields) {
    json += comma + ("\"" + key + "\":[\"" + value + "\"]");
    comma = ",";
  }
  return json + "}}}";
}

// A complete set of tiles with no window dates. The six ordinary codes all differ and none is
// "1-0", so a test that wants the menu's featured row without an open window has to set that code
// on a tile itself.
Fields tileFields(const std::string& base) {
  Fields f;
  for (int n = 1; n <= 6; ++n)
    f["retina_image_" + std::to_string(n)] = base + "/images/tile" + std::to_string(n) + ".png";
  f["retina_image_featured"] = base + "/images/tile-featured.png";
  f["target_section_1"] = "1-1";
  f["target_section_2"] = "2-1";
  f["target_section_3"] = "4-1";
  f["target_section_4"] = "0-2";
  f["target_section_5"] = "3-2";
  f["target_section_6"] = "things_to_do";
  f["target_section_featured"] = "1-0";
  return f;
}

guide::Trevalo& shell(support::AppFixture& fx) { return dynamic_cast<guide::Trevalo&>(fx.app()); }

// The row is found by its name field, not by the text the visitor sees.
bool menuHasFeatured(support::AppFixture& fx) {
  for (auto& row : fx.model().navListDP)
    if (row->get("name").asText() == "featured") return true;
  return false;
}

// Valid only while a home screen is active; on another screen the cast throws std::bad_cast.
guide::HomeView& home(support::AppFixture& fx) {
  return dynamic_cast<guide::HomeView&>(*shell(fx).rightNav().activeScreen());
}

// The featured window is judged once, at the configuration, to the millisecond
// and with both ends included; its dates are whole seconds, read in 64 bits.
struct WindowCase {
  const char* name;
  // An unset date leaves its field out of the page, which is a different input from a date that is
  // no number.
  std::optional<std::string> start, end;
  std::int64_t now;
  bool open;
  std::string tile1Code = "1-1";
};

TEST(HomeViewTest, FeaturedWindowEdges) {
  const std::string t = std::to_string(T);
  // The edges sit one millisecond apart: with the end at 1700000000 seconds, a clock of
  // 1700000000000 is still inside and 1700000000001 is not. For the end "1700000000.9" the clock
  // stands at 500 ms past the whole second; the window is closed only because the .9 is dropped.
  // The values of 1e300 in size do not fit 64 bits, so they must act as very late or very early
  // instead of wrapping round.
  const WindowCase table[] = {
      {"opens at its start", t, std::to_string(T + 60), T * 1000, true},
      {"not yet 1 ms before", t, std::to_string(T + 60), T * 1000 - 1, false},
      {"open at its end", std::to_string(T - 60), t, T * 1000, true},
      {"closed 1 ms after", std::to_string(T - 60), t, T * 1000 + 1, false},
      {"no start reads as 0", std::nullopt, std::to_string(T + 1), T * 1000, true},
      {"a start that is no number reads as 0", "soon", std::to_string(T + 1), T * 1000, true},
      {"an end past 2038", t, "4102444800", T * 1000, true},
      {"an end beyond any instant", t, "1e300", T * 1000, true},
      {"a start before any instant", "-1e300", t, T * 1000, true},
      {"a fraction is dropped", std::to_string(T - 60), t + ".9", T * 1000 + 500, false},
      {"closed, tile 1 opens the featured page", t, t, T * 1000 + 1, false, "1-0"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    // The app is not started yet, because the page served below must be there when the
    // configuration is fetched.
    support::AppFixture fx({.listings = false, .nowMs = c.now, .start = false});
    auto fields = tileFields(fx.server().baseUrl());
    if (c.start) fields["start_date_featured"] = *c.start;
    if (c.end) fields["end_date_featured"] = *c.end;
    fields["target_section_1"] = c.tile1Code;
    fx.serve("/config/", configPage(fields));
    fx.start();

    auto& model = fx.model();
    EXPECT_EQ(model.isFeaturedContent, c.open);
    // The array starts with tile 2 and ends with tile 1, so tile n is at index n - 2 and tile 1 at
    // index 5. Only that last entry depends on the window: an open one puts "1-0" there in place
    // of the tile's own code.
    EXPECT_EQ(model.homeLinksArray,
              (std::vector<std::string>{"2-1", "4-1", "0-2", "3-2", "things_to_do", c.open ? "1-0" : c.tile1Code}));
    ASSERT_NE(model.homeImage1Bitmap, nullptr);
    EXPECT_EQ(model.homeImage1Bitmap->source, fields[c.open ? "retina_image_featured" : "retina_image_1"]);
    EXPECT_EQ(home(fx).tileCode(1), c.open ? "1-0" : c.tile1Code);
    // The menu keeps its featured row as long as a tile leads to that page, whether by the open
    // window or by its own code. Otherwise the row is removed, leaving 13 of 14.
    bool featuredKept = c.open || c.tile1Code == "1-0";
    EXPECT_EQ(menuHasFeatured(fx), featuredKept);
    EXPECT_EQ(model.navListDP.size(), featuredKept ? 14u : 13u);
  }
}

// Every tile code of the table, through tile 2.
struct CodeCase {
  const char* code;
  std::string screen;    // "" : no screen change
  std::string category;  // the current category afterwards
  std::string state = "default";
};

TEST(HomeViewTest, TileCodesOpenTheirSectionsWithoutCrossFade) {
  // The first twelve codes replace the home screen, and those ending in "-1" also select a
  // category. "things_to_do" only opens the menu, and the last two, one a word and one a pair
  // without a section, must change nothing.
  const CodeCase table[] = {
      {"1-0", "FeaturedView", ""},
      {"3-2", "ToursView", ""},
      {"1-2", "NearMeView", ""},
      {"2-2", "MyTripsView", ""},
      {"0-2", "DealsListView", ""},
      {"1-1", "DiningListView", "dining"},
      {"2-1", "AccommodationsListView", "accommodations"},
      {"3-1", "NightlifeListView", "nightlife"},
      {"4-1", "EventsListView", "events"},
      {"5-1", "ShoppingListView", "shopping"},
      {"6-1", "AttractionsListView", "attractions"},
      {"7-1", "ToursListView", "tours"},
      {"things_to_do", "", "", "menu"},
      {"external", "", ""},
      {"8-8", "", ""},
  };
  support::AppFixture fx({.listings = false, .nowMs = 0, .start = false});
  auto fields = tileFields(fx.server().baseUrl());
  fields["target_section_1"] = "1-0";  // keeps the menu's "Featured" row
  fx.serve("/config/", configPage(fields));
  fx.start();
  auto& app = shell(fx);
  auto& nav = app.rightNav();
  for (const auto& c : table) {
    SCOPED_TRACE(c.code);
    // The code is changed in the fields the model already holds, and the tap follows it. One app
    // start can therefore serve the whole table.
    fx.model().homeCustomFields.asRecord()->set("target_section_2", platform::ValueList{c.code});
    // The old count doubles as the index of the first change the tap causes. Looking there, and
    // not at the last change, stays right when the opened screen goes on to push another.
    auto changes = nav.changes().size();
    ASSERT_TRUE(fx.driver().tap("homeButton2"));
    if (c.screen.empty()) {
      EXPECT_EQ(nav.changes().size(), changes);
    } else {
      ASSERT_GT(nav.changes().size(), changes);
      const auto& change = nav.changes()[changes];
      EXPECT_EQ(change.action, platform::ScreenNavigator::Change::Action::Replace);
      EXPECT_EQ(change.from, "HomeView");
      EXPECT_EQ(change.to, c.screen);
      EXPECT_TRUE(change.usedDefault);
    }
    auto current = fx.model().getCurrentToDoSection();
    // No current section is written as an empty text, matching the table's rows without a
    // category.
    EXPECT_EQ(current ? current->get("name").asText() : "", c.category);
    ASSERT_TRUE(fx.driver().wait(300));
    EXPECT_EQ(app.currentState(), c.state);

    while (nav.length() > 1) nav.popScreen();
    // Codes that open no screen leave the home screen in place, and then there is nothing to
    // replace.
    if (nav.activeScreen()->className() != "HomeView") nav.replaceScreen("HomeView");
    app.setCurrentState("default");
    // The menu state and the category would carry over: without this, the "things_to_do" row would
    // still find "tours" from the row before it.
    fx.model().setCurrentToDoSection("");
  }
}

TEST(HomeViewTest, TilePicturesComeOverHttpOnlyAndEveryHomeScreenShowsThem) {
  support::AppFixture fx({.listings = false, .nowMs = 0, .start = false});
  // The file really exists, so an empty picture for tiles 2 and 3 shows that the path was refused
  // and not that nothing was found there.
  std::ofstream(fx.root / "app" / "private.png") << "not for tiles";
  auto base = fx.server().baseUrl();
  auto fields = tileFields(base);
  fields["retina_image_2"] = "private.png";
  fields["retina_image_3"] = "file://" + (fx.root / "app" / "private.png").string();
  // Swaps the first four letters of the base address for capitals; tile 4 must still load, so the
  // scheme is compared without regard to case.
  fields["retina_image_4"] = "HTTP" + base.substr(4) + "/images/tile4.png";
  fields.erase("retina_image_5");
  // The address is acceptable but has no picture behind it, so a failed download must leave the
  // slot empty as well.
  fields["retina_image_6"] = base + "/images/missing.png";
  fx.serve("/config/", configPage(fields));
  fx.start();

  auto& model = fx.model();
  EXPECT_NE(model.homeImage1Bitmap, nullptr);
  EXPECT_EQ(model.homeImage2Bitmap, nullptr);
  EXPECT_EQ(model.homeImage3Bitmap, nullptr);
  EXPECT_NE(model.homeImage4Bitmap, nullptr);
  EXPECT_EQ(model.homeImage5Bitmap, nullptr);
  EXPECT_EQ(model.homeImage6Bitmap, nullptr);

  // A later home screen shows the pictures already loaded.
  ASSERT_TRUE(fx.driver().menu());
  ASSERT_TRUE(fx.driver().tap("Home"));
  auto& later = home(fx);
  EXPECT_EQ(later.findAs<platform::Image>("homeImage1")->bitmap(), model.homeImage1Bitmap);
  EXPECT_EQ(later.findAs<platform::Image>("homeImage4")->bitmap(), model.homeImage4Bitmap);
  // A picture that never loaded stays empty on the later screen too.
  EXPECT_EQ(later.findAs<platform::Image>("homeImage2")->bitmap(), nullptr);
}

TEST(HomeViewTest, TilePicturesLandAfterTheirHomeScreenWasReplaced) {
  support::AppFixture fx({.listings = false, .nowMs = 0, .start = false});
  fx.serve("/config/", configPage(tileFields(fx.server().baseUrl())));
  fx.start();
  auto& model = fx.model();
  auto& nav = shell(fx).rightNav();

  // The configuration comes again to a fresh run's state; the home screen that
  // handles it is replaced by a new one before any picture has arrived.
  model.homeLinksArray.clear();
  // Empty links and no fields are what make the model look as if no configuration had been
  // handled; with either left filled this would not be a fresh run's state.
  model.homeCustomFields = nullptr;
  const std::array slots = {&model.homeImage1Bitmap, &model.homeImage2Bitmap, &model.homeImage3Bitmap,
                            &model.homeImage4Bitmap, &model.homeImage5Bitmap, &model.homeImage6Bitmap};
  // The slots are pointers to the model's own members, so they are emptied here and later show
  // whatever lands in them.
  for (auto* slot : slots) slot->reset();
  // Kept only to be compared by address; the screen behind it may be gone after the replacement,
  // so it is not followed.
  auto* handling = nav.activeScreen();
  // The swap happens inside the dispatch itself, before settling gives the downloads time to
  // finish.
  auto leave = model.addEventListener(guide::HomeConfigReadyEvent::HOME_CONFIG_READY,
                                      [&](const platform::Event&) { nav.replaceScreen("HomeView"); });
  model.dispatchHomeConfigReadyEvent();
  fx.driver().settle();

  ASSERT_NE(nav.activeScreen(), handling);
  EXPECT_EQ(model.homeLinksArray.size(), 6u);
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    const auto& slot = *slots[n - 1];
    ASSERT_NE(slot, nullptr);
    // The new screen did not ask for these pictures, so finding them on it shows that they reach
    // whichever home screen is up.
    EXPECT_EQ(home(fx).findAs<platform::Image>("homeImage" + std::to_string(n))->bitmap(), slot);
  }
}

TEST(HomeViewTest, TheConfigurationIsHandledOncePerRun) {
  support::AppFixture fx({.listings = false, .nowMs = T * 1000, .start = false});
  auto fields = tileFields(fx.server().baseUrl());
  fields["start_date_featured"] = std::to_string(T);
  fields["end_date_featured"] = std::to_string(T + 60);
  fx.serve("/config/", configPage(fields));
  fx.start();
  auto& model = fx.model();
  ASSERT_TRUE(model.isFeaturedContent);
  auto featuredPicture = model.homeImage1Bitmap;

  // The window closes while the app runs: a new home screen keeps the featured tile.
  fx.device.setClock([] { return (T + 3600) * 1000; });
  ASSERT_TRUE(fx.driver().menu());
  ASSERT_TRUE(fx.driver().tap("Home"));
  ASSERT_TRUE(fx.driver().wait(250));
  EXPECT_TRUE(model.isFeaturedContent);
  EXPECT_EQ(home(fx).tileCode(1), "1-0");
  EXPECT_EQ(model.homeImage1Bitmap, featuredPicture);

  // A second announcement is not handled again.
  model.dispatchHomeConfigReadyEvent();
  fx.driver().settle();
  EXPECT_TRUE(model.isFeaturedContent);
  EXPECT_EQ(model.homeImage1Bitmap, featuredPicture);
}

// The visitor leaves Home before the configuration arrives: by a header button
// (the covered home screen is let go) or by a menu row (it is replaced).
void leaveHome(guide::Trevalo& app, bool byMenu) {
  // Replacing leaves no home screen on the stack, while pushing keeps an entry for it beneath the
  // new screen.
  if (byMenu)
    app.rightNav().replaceScreen("EventsListView");
  else
    app.rightNav().pushScreen("DealsListView");
}

TEST(HomeViewTest, TheConfigurationLandsWhileAnotherScreenIsShown) {
  for (bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "replaced by a menu row" : "covered by a header button");
    support::AppFixture fx({.listings = false, .nowMs = T * 1000, .start = false});
    auto fields = tileFields(fx.server().baseUrl());
    // With no window dates in the page, this code on tile 2 is what keeps the featured row in the
    // menu.
    fields["target_section_2"] = "1-0";
    fields["featured_title"] = "Lantern Week";
    fx.serve("/config/", configPage(fields));
    // Only begun, not settled, so that the visitor can leave before the configuration has arrived.
    fx.begin();
    auto& app = shell(fx);
    leaveHome(app, byMenu);
    fx.driver().settle();
    for (std::size_t i = 0; i < app.rightNav().length(); ++i) {
      // An entry on the stack may have no live screen, as with a home screen that was let go, so
      // null is accepted. Ruling out a live home screen proves that the configuration lands
      // without one.
      auto* screen = app.rightNav().screenAt(i);
      ASSERT_TRUE(!screen || screen->className() != "HomeView") << "a home screen is still live";
    }

    auto& model = fx.model();
    // Tile 2 comes first and tile 1 last; with the window closed, tile 1 keeps its own "1-1".
    EXPECT_EQ(model.homeLinksArray, (std::vector<std::string>{"1-0", "4-1", "0-2", "3-2", "things_to_do", "1-1"}));
    EXPECT_TRUE(menuHasFeatured(fx));
    const std::array slots = {&model.homeImage1Bitmap, &model.homeImage2Bitmap, &model.homeImage3Bitmap,
                              &model.homeImage4Bitmap, &model.homeImage5Bitmap, &model.homeImage6Bitmap};
    for (auto* slot : slots) EXPECT_NE(*slot, nullptr);

    // Back Home: a new home screen shows what landed, and its tiles open their sections.
    if (byMenu) {
      ASSERT_TRUE(fx.driver().menu());
      ASSERT_TRUE(fx.driver().tap("Home"));
      ASSERT_TRUE(fx.driver().wait(250));
    } else {
      // Going back makes the covered home screen anew, so it has to fill itself from the model.
      ASSERT_TRUE(fx.driver().back());
    }
    EXPECT_EQ(home(fx).findAs<platform::Image>("homeImage3")->bitmap(), model.homeImage3Bitmap);
    ASSERT_TRUE(fx.driver().tap("homeButton2"));
    EXPECT_EQ(app.rightNav().activeScreen()->className(), "FeaturedView");
    EXPECT_EQ(app.rightNav().activeScreen()->title(), "Lantern Week");
  }
}

TEST(HomeViewTest, APageWithoutCustomFieldsGivesEveryTileNoCode) {
  for (bool byMenu : {false, true}) {
    SCOPED_TRACE(byMenu ? "replaced by a menu row" : "covered by a header button");
    support::AppFixture fx({.listings = false, .nowMs = T * 1000, .start = false});
    // The page is valid and only lacks its custom fields, so it counts as a handled configuration:
    // six empty codes, and no featured row because no tile leads there.
    fx.serve("/config/", R"({"status":"ok","page":{"id":4,"title":"Home"}})");
    fx.begin();
    auto& app = shell(fx);
    leaveHome(app, byMenu);
    fx.driver().settle();

    auto& model = fx.model();
    EXPECT_EQ(model.homeLinksArray, std::vector<std::string>(6, ""));
    EXPECT_FALSE(model.isFeaturedContent);
    EXPECT_FALSE(menuHasFeatured(fx));
    EXPECT_EQ(model.navListDP.size(), 13u);
    EXPECT_EQ(model.homeImage1Bitmap, nullptr);

    while (app.rightNav().length() > 1) app.rightNav().popScreen();
    // Whichever way the visitor left, the stack is first cut to one screen and then given a fresh
    // home screen, so both passes tap the same thing.
    app.rightNav().replaceScreen("HomeView");
    // Counted only after the test's own navigation, so a difference can come from the taps alone.
    auto changes = app.rightNav().changes().size();
    for (const char* tile : {"homeButton1", "homeButton2", "homeButton6"}) ASSERT_TRUE(fx.driver().tap(tile));
    EXPECT_EQ(app.rightNav().changes().size(), changes);
    EXPECT_EQ(app.currentState(), "default");
  }
}

TEST(HomeViewTest, WithoutConfigurationTilesAreEmptyAndHeaderButtonsStillPush) {
  support::AppFixture fx({.listings = false, .start = false});
  // This reply is no configuration at all, so nothing is handled and the menu keeps its featured
  // row, unlike a valid page without custom fields, which removes it.
  fx.serve("/config/", "<html>not the page</html>", "text/html");
  fx.start();
  auto& nav = shell(fx).rightNav();
  auto changes = nav.changes().size();
  // The tap itself succeeds, as an empty tile is still a button; it just leads nowhere.
  ASSERT_TRUE(fx.driver().tap("homeButton1"));
  EXPECT_EQ(nav.changes().size(), changes);
  EXPECT_EQ(home(fx).findAs<platform::Image>("homeImage1")->bitmap(), nullptr);
  EXPECT_TRUE(menuHasFeatured(fx));

  const std::pair<const char*, const char*> buttons[] = {{"nearMeActionButton", "NearMeView"},
                                                         {"dealsActionButton", "DealsListView"},
                                                         {"myTripsActionButton", "MyTripsView"},
                                                         {"toursActionButton", "ToursView"}};
  for (auto [button, screen] : buttons) {
    SCOPED_TRACE(button);
    const auto before = nav.changes().size();
    ASSERT_TRUE(fx.driver().tap(button));
    // The pushed screen may push one of its own on top (Near Me its filter).
    ASSERT_GE(nav.length(), 2u);
    // Index 1 is the screen directly above Home. The top of the stack could be a further screen
    // pushed by that one.
    EXPECT_EQ(nav.stackClassNames()[1], screen);
    ASSERT_GT(nav.changes().size(), before);
    const auto& change = nav.changes()[before];
    EXPECT_EQ(change.action, platform::ScreenNavigator::Change::Action::Push);
    EXPECT_EQ(change.to, screen);
    EXPECT_TRUE(change.usedDefault);
    while (nav.length() > 1) nav.popScreen();
    EXPECT_EQ(nav.activeScreen()->className(), "HomeView");
  }
}

}  // namespace
