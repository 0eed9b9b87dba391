// The filter screen in the sample app: its state, title, slider and filtered
// flag per category, the distance slider, and what Apply and Back do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/events/LocationsReceivedEvent.h"
#include "guide/views/ToDoFilterView.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/Slider.h"
#include "support/AppFixture.h"
#include "support/GuideFixture.h"
#include "support/ListRows.h"

namespace {

using guide::ToDoFilterView;
using platform::Value;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Opens the filter screen for a named category and checks it against the model's section record,
// where "currentDistance" holds the chosen radius, and the filter categories' "selected" flags.
// The screen takes its slider position and filtered flag from these when it opens, so tests set
// the records first and then open it. The slider writes straight back to the section record, while
// Apply alone runs a query.
class ToDoFilterViewTest : public ::testing::Test {
 protected:
  // The reference belongs to the screen now on top, so take a new one after each push or pop. An
  // empty name gives a null context, not an empty string.
  ToDoFilterView& open(const std::string& section) {
    model.setCurrentToDoSection(section);
    nav.pushScreen("ToDoFilterView", {}, section.empty() ? Value() : Value(section));
    fx.driver().settle();
    return screen();
  }
  ToDoFilterView& screen() { return dynamic_cast<ToDoFilterView&>(*nav.activeScreen()); }
  platform::Slider& slider() { return *screen().findAs<platform::Slider>("distanceSlider"); }
  std::string distanceLabel() { return screen().findAs<platform::Label>("distanceLabel")->text(); }
  platform::RecordPtr section(const std::string& name) {
    for (auto& s : model.toDoSections)
      if (s->get("name").asText() == name) return s;
    return nullptr;
  }

  // Has to stay ahead of nav and model, which are initialised from it.
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
};

TEST_F(ToDoFilterViewTest, EachCategoryShowsItsFiltersSliderAndFilteredFlag) {
  const struct {
    const char* section;
    double distance;       // the section's currentDistance before opening
    const char* selected;  // name of a filter category marked selected, or ""
    const char* title;
    std::vector<std::string> cats;
    bool sliderShown;
    // The slider holds an index, not miles: 0.25 is position 0, 1 is 2, 5 is 4 and 10 is 5.
    double position;
    // Either cause is enough: a distance below 10, as in dining at 1 mile, or a selected category,
    // as in nightlife at 10 miles with "Features".
    bool filtered;
  } cases[] = {
      {"dining", 10, "", "Dining Filters", {"Neighborhood", "Cuisine", "Open For"}, true, 5, false},
      {"dining", 1, "", "Dining Filters", {"Neighborhood", "Cuisine", "Open For"}, true, 2, true},
      {"accommodations", 5, "", "Accommodations Filters", {"Neighborhood", "Accommodation Types", "Amenities"},
       true, 4, true},
      {"nightlife", 10, "Features", "Nightlife Filters", {"Neighborhood", "Features"}, true, 5, true},
      {"attractions", 0.25, "", "Attractions Filters", {"Neighborhood", "Attraction Types"}, true, 0, true},
      {"shopping", 10, "", "Shopping Filters", {"Neighborhood", "Shopping Types"}, true, 5, false},
      {"tours", 10, "", "Tours Filters", {"Tour Types"}, false, 5, false},
      {"tours", 10, "Tour Types", "Tours Filters", {"Tour Types"}, false, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " " + c.selected);
    section(c.section)->set("currentDistance", c.distance);
    // The first opening serves only to reach the category records. The pointer is used again after
    // this screen is popped, so the collection must outlive the screen.
    platform::RecordList* cats = open(c.section).findAs<platform::List>("catsList")->dataProvider();
    ASSERT_NE(cats, nullptr);
    // Writes every flag, not just the chosen one, so "" clears them all.
    for (auto& cat : *cats) cat->set("selected", cat->get("name").asText() == c.selected);
    // Closed and opened again so that the screen starts from the flags just written.
    nav.popScreen();
    auto& again = open(c.section);
    EXPECT_EQ(again.currentState(), c.section);
    EXPECT_EQ(again.title(), c.title);
    EXPECT_EQ(support::rowTexts(*again.findAs<platform::List>("catsList"), "labelDisplay"), c.cats);
    EXPECT_EQ(slider().isShown(), c.sliderShown);
    EXPECT_EQ(again.findAs<platform::Label>("distanceLabel")->isShown(), c.sliderShown);
    EXPECT_EQ(slider().value(), c.position);
    EXPECT_EQ(again.isFiltered(), c.filtered);
    EXPECT_EQ(again.currentToDoSection(), section(c.section));
    // Clears the flags so that none carries over into a later case. The pop after it balances the
    // second push and brings the stack back to its depth at the loop's start.
    for (auto& cat : *cats) cat->set("selected", false);
    nav.popScreen();
  }
}

TEST_F(ToDoFilterViewTest, WithoutContextNothingIsSet) {
  auto& view = open("");
  EXPECT_EQ(view.title(), "Filters");
  EXPECT_EQ(view.currentState(), "default");
  EXPECT_EQ(view.currentToDoSection(), nullptr);
  EXPECT_EQ(view.findAs<platform::List>("catsList")->rowCount(), 0u);
}

TEST_F(ToDoFilterViewTest, SliderWritesTheDistanceAtOnceAndBackKeepsIt) {
  auto& view = open("dining");
  // Until the slider is moved the label names no distance, even though the section already has
  // one.
  EXPECT_EQ(distanceLabel(), "Distance from Current Location");
  const struct {
    int position;
    double miles;
    const char* text;
    bool filtered;
  } cases[] = {{0, 0.25, "0.25 miles", true}, {1, 0.5, "0.5 miles", true}, {2, 1, "1 mile", true},
               {3, 2, "2 miles", true},       {4, 5, "5 miles", true},     {5, 10, "10 miles", false}};
  // No Apply is tapped in this loop, so each value read from the record was written by the slide
  // itself. Only the last position, 10 miles, leaves the screen unfiltered.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(fx.driver().slide("distanceSlider", c.position));
    EXPECT_EQ(section("dining")->get("currentDistance").asReal(), c.miles);
    EXPECT_EQ(distanceLabel(), std::string("Distance from Current Location: ") + c.text);
    EXPECT_EQ(view.distanceDataTipHandler(c.position), c.text);
    EXPECT_EQ(view.isFiltered(), c.filtered);
  }

  // The loop ended on 10 miles, so this picks 2 miles, a value that can be told from the
  // unfiltered one after Back.
  ASSERT_TRUE(fx.driver().slide("distanceSlider", 3));
  // Listens from here on, so an empty log after Back means that closing ran no query that
  // answered.
  support::EventLog received(model, {guide::LocationsReceivedEvent::RECEIVED});
  const std::size_t depth = nav.length();
  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_EQ(nav.length(), depth - 1);
  EXPECT_EQ(nav.changes().back().describe(), "pop ToDoFilterView -> HomeView (slide cover down 300ms)");
  EXPECT_EQ(section("dining")->get("currentDistance").asReal(), 2);
  EXPECT_TRUE(received.types.empty());

  open("dining");
  // Position 3 is worked out from the 2 miles kept in the section record.
  EXPECT_EQ(slider().value(), 3);
  EXPECT_TRUE(screen().isFiltered());
}

// Apply reloads the category through its filtered query, also once every
// filter was cleared, so the whole list comes back.
TEST_F(ToDoFilterViewTest, ApplyReloadsTheCategoryFiltered) {
  model.getRestaurants();
  // The answer has to arrive before the size is taken as the unfiltered count.
  fx.driver().settle();
  const std::size_t all = model.restaurants.size();
  ASSERT_GT(all, 2u);

  auto cuisine = model.cuisines[0];
  // Sets by hand what the option list would leave behind: the option's flag and, below, the flag
  // of its category.
  cuisine->set("selected", true);
  model.diningFilterCats[1]->set("selected", true);
  open("dining");
  support::EventLog received(model, {guide::LocationsReceivedEvent::RECEIVED});
  ASSERT_TRUE(fx.driver().tap("Apply"));
  EXPECT_EQ(nav.changes().back().describe(), "pop ToDoFilterView -> HomeView (slide cover down 300ms)");
  EXPECT_THAT(model.buildCategoryStatement("dining", true).sql, HasSubstr("restaurantcuisines WHERE CuisineID IN"));
  EXPECT_THAT(received.types, ElementsAre("received"));
  const std::size_t narrowed = model.restaurants.size();
  // Only "fewer" is asserted, so the test does not depend on how many restaurants serve the first
  // cuisine.
  EXPECT_LT(narrowed, all);

  cuisine->set("selected", false);
  model.diningFilterCats[1]->set("selected", false);
  open("dining");
  EXPECT_FALSE(screen().isFiltered());
  ASSERT_TRUE(fx.driver().tap("Apply"));
  // The first log is still listening, so it holds both answers, one for each Apply.
  EXPECT_THAT(received.types, ElementsAre("received", "received"));
  // With no flag set and the distance at its widest, asking for the filtered statement adds
  // nothing to the plain one.
  EXPECT_EQ(model.buildCategoryStatement("dining", true).sql, model.buildCategoryStatement("dining", false).sql);
  EXPECT_EQ(model.restaurants.size(), all);
}

// Dining is left out of the table because the test above covers it.
TEST_F(ToDoFilterViewTest, ApplyRunsTheQueryOfTheCurrentCategory) {
  const struct {
    const char* section;
    // A pointer to member lets one loop check a different collection of the model in each case.
    platform::RecordList guide::LocationModel::*collection;
  } cases[] = {{"accommodations", &guide::LocationModel::accommodations},
               {"nightlife", &guide::LocationModel::nightlife},
               {"attractions", &guide::LocationModel::attractions},
               {"shopping", &guide::LocationModel::shopping},
               {"tours", &guide::LocationModel::tours}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    open(c.section);
    // Must be empty beforehand, or rows found after Apply would prove nothing. It also catches an
    // earlier case that filled the collection of a later one.
    ASSERT_TRUE((model.*c.collection).empty());
    ASSERT_TRUE(fx.driver().tap("Apply"));
    EXPECT_FALSE((model.*c.collection).empty());
  }
}

}  // namespace
