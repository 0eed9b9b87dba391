// The category list screens in the sample app: the first visit's query and
// filter screen, later visits, the empty-results state and the row tap.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "guide/views/ToDoListView.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "support/AppFixture.h"
#include "support/GuideFixture.h"
#include "support/ListRows.h"

namespace {

using guide::LocationModel;
using guide::ToDoListView;
using platform::ScreenNavigator;
using platform::ScreenTransition;
using ::testing::ElementsAre;

class ToDoListViewTest : public ::testing::Test {
 protected:
  explicit ToDoListViewTest(support::AppOptions options = {}) : fx(std::move(options)) {}

  // Opens a category as the shell does: a new screen in place of the top one.
  void open(const std::string& screenClass) {
    nav.replaceScreen(screenClass);
    fx.driver().settle();
  }
  void back() {
    nav.popScreen();
    fx.driver().settle();
  }
  ToDoListView& shown() { return dynamic_cast<ToDoListView&>(*nav.activeScreen()); }
  platform::List& list() { return *shown().findAs<platform::List>("list"); }
  platform::RecordPtr section(std::string_view name) {
    for (auto& s : model.toDoSections)
      if (s->get("name").asText() == name) return s;
    return nullptr;
  }

  support::AppFixture fx;
  ScreenNavigator& nav = *fx.app().findAs<ScreenNavigator>("rightNav");
  LocationModel& model = fx.model();
};

TEST_F(ToDoListViewTest, FirstVisitQueriesOnceAndSlidesUpTheFilterScreen) {
  support::EventLog received(model, {"received"});
  open("DiningListView");

  EXPECT_THAT(nav.stackClassNames(), ElementsAre("DiningListView", "ToDoFilterView"));
  const auto& push = nav.changes().back();
  EXPECT_EQ(push.action, ScreenNavigator::Change::Action::Push);
  EXPECT_FALSE(push.usedDefault);
  EXPECT_EQ(push.transition.kind(), ScreenTransition::Kind::Slide);
  EXPECT_EQ(push.transition.mode(), ScreenTransition::Mode::Cover);
  EXPECT_EQ(push.transition.direction(), ScreenTransition::Direction::Up);
  EXPECT_EQ(nav.activeScreen()->context(), platform::Value("dining"));
  ASSERT_NE(model.getCurrentToDoSection(), nullptr);
  EXPECT_EQ(model.getCurrentToDoSection()->get("name").asText(), "dining");
  EXPECT_TRUE(section("dining")->get("preFiltered").asBool());
  EXPECT_EQ(received.types.size(), 1u);

  // Closing the filter screen without applying leaves the unfiltered rows, by name.
  back();
  EXPECT_EQ(shown().title(), "Dining");
  EXPECT_EQ(shown().currentState(), "default");
  ASSERT_GT(model.restaurants.size(), 3u);
  std::vector<std::string> names;
  for (auto& r : model.restaurants) names.push_back(r->get("LocationName1").asText());
  EXPECT_EQ(support::rowTexts(list()), names);
  auto lower = [](std::string s) {
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  EXPECT_TRUE(std::ranges::is_sorted(names, {}, lower));

  // Shown again in the run: no query, no filter screen.
  open("NightlifeListView");
  back();
  open("DiningListView");
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("DiningListView"));
  EXPECT_EQ(received.types.size(), 2u);  // the nightlife query only
  EXPECT_EQ(model.getCurrentToDoSection()->get("name").asText(), "dining");
  EXPECT_EQ(support::rowTexts(list()), names);
}

TEST_F(ToDoListViewTest, EachScreenServesItsOwnCategory) {
  struct Row {
    const char* screenClass;
    const char* name;
    platform::RecordList LocationModel::*collection;
    const char* title;
    const char* titleWhenMade;
  };
  const Row rows[] = {
      {"DiningListView", "dining", &LocationModel::restaurants, "Dining", "ToDoListView"},
      {"AccommodationsListView", "accommodations", &LocationModel::accommodations, "Accommodations", "ToDoListView"},
      {"NightlifeListView", "nightlife", &LocationModel::nightlife, "Nightlife", "ToDoListView"},
      {"AttractionsListView", "attractions", &LocationModel::attractions, "Attractions", "ToDoListView"},
      {"ShoppingListView", "shopping", &LocationModel::shopping, "Shopping", "Shopping"},
      {"ToursListView", "tours", &LocationModel::tours, "Tours", "Tours"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.screenClass);
    EXPECT_EQ(platform::ScreenRegistry::create(row.screenClass)->title(), row.titleWhenMade);
    open(row.screenClass);
    EXPECT_THAT(nav.stackClassNames(), ElementsAre(row.screenClass, "ToDoFilterView"));
    EXPECT_EQ(nav.activeScreen()->context(), platform::Value(row.name));
    EXPECT_EQ(model.getCurrentToDoSection(), section(row.name));
    back();
    EXPECT_EQ(shown().title(), row.title);
    EXPECT_EQ(shown().context(), row.name);
    EXPECT_EQ(&shown().dp(), &(model.*row.collection));
    EXPECT_FALSE((model.*row.collection).empty());
    EXPECT_EQ(list().rowCount(), (model.*row.collection).size());
  }
}

// A small guide whose restaurants all have coordinates, for a visitor far
// from every one of them.
struct FarFromEveryRestaurant {
  FarFromEveryRestaurant() { guide.installDatabase("DELETE FROM locations WHERE LocationID IN (5, 6);"); }
  support::AppOptions options() const {
    support::AppOptions o;
    o.appDir = guide.appDir;
    o.fix = platform::GeoPoint{0, 0};
    return o;
  }
  support::GuideFixture guide{false};
};

class ToDoListViewFarAway : private FarFromEveryRestaurant, public ToDoListViewTest {
 protected:
  ToDoListViewFarAway() : ToDoListViewTest(options()) {}
};

TEST_F(ToDoListViewFarAway, EmptyCollectionShowsNoResultsOnceItsCategoryHasAnswered) {
  section("dining")->set("currentDistance", 0.25);
  open("DiningListView");
  EXPECT_TRUE(model.restaurants.empty());
  back();  // the answer came while the filter screen covered the list
  EXPECT_EQ(shown().currentState(), "noResults");
  EXPECT_TRUE(fx.driver().sees("No listings match your choices."));

  // Another category's answer: this screen still looks at its own collection.
  model.getTours();
  fx.driver().settle();
  EXPECT_FALSE(model.tours.empty());
  EXPECT_EQ(shown().currentState(), "noResults");

  // An answer with rows while the list is on top.
  section("dining")->set("currentDistance", 10.0);
  model.getRestaurants();
  fx.driver().settle();
  EXPECT_EQ(shown().currentState(), "default");
  EXPECT_EQ(list().rowCount(), model.restaurants.size());

  // Narrowed to nothing from the filter screen: the rebuilt list follows the
  // answer, and a list rebuilt later over the empty collection shows it too.
  ASSERT_TRUE(fx.driver().tap("filterButton"));
  EXPECT_EQ(nav.activeScreen()->context(), platform::Value("dining"));
  section("dining")->set("currentDistance", 0.25);
  model.getRestaurants(true);
  back();
  EXPECT_EQ(shown().currentState(), "noResults");
  ASSERT_TRUE(fx.driver().tap("filterButton"));
  back();
  EXPECT_EQ(shown().currentState(), "noResults");
}

// The type lists arrive on the rows after "received": the rows shown are drawn
// again once the last of them has answered, also for a query answered while the
// list is on top (Apply), and not before.
TEST_F(ToDoListViewTest, RowsShowTheirTypeTextOnceItHasArrived) {
  open("DiningListView");
  back();
  std::size_t i = 0;
  while (i < model.restaurants.size() &&
         !(model.restaurants[i]->has("cuisines") && model.restaurants[i]->get("PriceRangeID").asInt() >= 1))
    ++i;
  ASSERT_LT(i, model.restaurants.size());
  auto firstCuisine = [this, i] {
    return model.restaurants[i]->get("cuisines").asList()->front().asRecord()->get("CuisineName").asText();
  };
  EXPECT_THAT(support::rowTexts(list(), "catsLabel")[i], ::testing::StartsWith(firstCuisine()));

  bool sawBareRow = false;
  auto heard = model.addEventListener("received", [&](const platform::Event&) {
    sawBareRow = support::rowTexts(list(), "catsLabel")[i] == " -";
  });
  model.getRestaurants();  // answered with the list on top
  fx.driver().settle();
  EXPECT_TRUE(sawBareRow);
  ASSERT_TRUE(model.restaurants[i]->has("cuisines"));
  EXPECT_THAT(support::rowTexts(list(), "catsLabel")[i], ::testing::StartsWith(firstCuisine()));
}

// Without a database no query answers: the list keeps "default" and no rows.
TEST(ToDoListViewNoDatabase, KeepsTheDefaultStateWhenTheQueryNeverAnswers) {
  support::AppFixture fx({.listings = false});
  auto& nav = *fx.app().findAs<ScreenNavigator>("rightNav");
  support::EventLog received(fx.model(), {"received"});
  nav.replaceScreen("DiningListView");
  fx.driver().settle();
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("DiningListView", "ToDoFilterView"));
  nav.popScreen();
  fx.driver().settle();
  EXPECT_TRUE(received.types.empty());
  EXPECT_EQ(nav.activeScreen()->currentState(), "default");
  EXPECT_EQ(nav.activeScreen()->findAs<platform::List>("list")->rowCount(), 0u);
}

TEST_F(ToDoListViewTest, RowTapSelectsTheListingWithNoEventAndOpensTheDetailScreen) {
  open("AttractionsListView");
  back();
  model.selectedEventObject = platform::Record::make({{"headline", "Earlier event"}});
  ASSERT_TRUE(fx.driver().row(2));
  EXPECT_EQ(model.selectedLocationObject, model.attractions[1]);
  EXPECT_EQ(model.selectedEventObject, nullptr);
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("AttractionsListView", "LocationDetailView"));
  EXPECT_TRUE(nav.changes().back().usedDefault);
}

}  // namespace
