// The option check list in the sample app, opened from the filter screen: its
// heading, one flip per tap, Check All / Uncheck All, the check marks by each
// option's own flag, and the category's flag written whenever it is left.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/renderers/StyledIconItemRenderer.h"
#include "guide/views/ToDoFilterCatsListView.h"
#include "guide/views/ToDoFilterView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using guide::StyledIconItemRenderer;
using guide::ToDoFilterCatsListView;
using platform::Record;
using platform::Value;
using ::testing::Each;
using ::testing::ElementsAre;

// Drives the option list through a running app and compares two readings of it: flags() takes the
// "selected" fields from the model's records, checkMarks() the icons the rows draw. A failure
// therefore tells a wrong record from a row not redrawn. The category's own flag is checked only
// after the screen has been left, because leaving is what writes it.
class ToDoFilterCatsListViewTest : public ::testing::Test {
 protected:
  // The dining filter screen, then its "Cuisine" row.
  void openCuisines() {
    model.setCurrentToDoSection("dining");
    nav.pushScreen("ToDoFilterView", {}, Value("dining"));
    // Driver rows count from 1, so row 2 is diningFilterCats[1], the record kept as cuisineCat.
    // The helper returns void because a fatal assertion cannot be used in a function with a
    // result.
    ASSERT_TRUE(fx.driver().row(2, "catsList"));
  }
  // Looked up anew on each call and dereferenced unchecked, so the option list has to be the top
  // screen.
  platform::List& options() { return *nav.activeScreen()->findAs<platform::List>("catList"); }
  std::string filterButton() { return nav.activeScreen()->findAs<platform::Button>("filterButton")->label(); }
  std::vector<bool> flags() {
    std::vector<bool> out;
    for (auto& option : model.cuisines) out.push_back(option->get("selected").asBool());
    return out;
  }
  // Settles first so that pending redraws are done before the icons are read. The result has one
  // entry per renderer, so comparing it with one flag per option also needs a renderer for every
  // option.
  std::vector<bool> checkMarks() {
    fx.driver().settle();
    std::vector<bool> out;
    for (auto* r : options().renderers())
      out.push_back(dynamic_cast<StyledIconItemRenderer&>(*r).iconDisplay().source() ==
                    StyledIconItemRenderer::SELECTED_IMAGE);
    return out;
  }
  // The reference cast throws if another screen is on top, so call this only once the option list
  // is closed.
  guide::ToDoFilterView& filterScreen() { return dynamic_cast<guide::ToDoFilterView&>(*nav.activeScreen()); }

  // Declared first because the members below are initialised from it, in declaration order.
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
  platform::RecordPtr cuisineCat = model.diningFilterCats[1];
};

TEST_F(ToDoFilterCatsListViewTest, OpensWithTheCategoryAndItsOptions) {
  openCuisines();
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToDoFilterView", "ToDoFilterCatsListView"));
  EXPECT_EQ(nav.changes().back().describe(), "push ToDoFilterView -> ToDoFilterCatsListView (slide cover up 300ms)");
  const platform::RecordPtr& data = nav.activeScreen()->data().asRecord();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->get("currentFilterCat").asRecord(), cuisineCat);
  EXPECT_EQ(data->get("currentToDoSection").asRecord(), model.getCurrentToDoSection());

  auto& view = dynamic_cast<ToDoFilterCatsListView&>(*nav.activeScreen());
  EXPECT_EQ(view.title(), "Filters");
  EXPECT_EQ(view.titleText(), "Narrow Results By Cuisine");
  EXPECT_EQ(view.findAs<platform::Label>("titleLabel")->text(), "Narrow Results By Cuisine");
  // Comparing addresses shows that the list works on the model's own collection, the one flags()
  // reads.
  EXPECT_EQ(options().dataProvider(), &model.cuisines);
  ASSERT_GE(model.cuisines.size(), 3u);
  EXPECT_EQ(filterButton(), "Check All");
}

TEST_F(ToDoFilterCatsListViewTest, EachTapFlipsItsOptionAndEveryChosenOptionShowsChecked) {
  openCuisines();
  const std::size_t n = model.cuisines.size();
  std::vector<bool> expected(n, false);
  // Row 0 comes twice to prove that a second tap clears. With three options the flags go 100, 101,
  // 001, 011.
  for (std::size_t row : {0u, 2u, 0u, 1u}) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(options().tapRow(row));
    expected[row] = !expected[row];
    // The whole vector is compared, so a tap that also changed another option fails.
    EXPECT_EQ(flags(), expected);
    EXPECT_EQ(checkMarks(), expected);
  }

  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_EQ(nav.changes().back().describe(), "pop ToDoFilterCatsListView -> ToDoFilterView (slide cover down 300ms)");
  EXPECT_TRUE(cuisineCat->get("selected").asBool());
  EXPECT_TRUE(filterScreen().isFiltered());
}

TEST_F(ToDoFilterCatsListViewTest, CheckAllAndUncheckAll) {
  openCuisines();
  ASSERT_TRUE(fx.driver().tap("Check All"));
  EXPECT_EQ(filterButton(), "Uncheck All");
  EXPECT_THAT(flags(), Each(true));
  EXPECT_THAT(checkMarks(), Each(true));
  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_TRUE(cuisineCat->get("selected").asBool());

  // A new list starts at "Check All" whatever the options hold.
  ASSERT_TRUE(fx.driver().row(2, "catsList"));
  EXPECT_EQ(filterButton(), "Check All");
  EXPECT_THAT(checkMarks(), Each(true));
  // All options are already chosen, so this tap only turns the caption to "Uncheck All", which the
  // next tap looks for.
  ASSERT_TRUE(fx.driver().tap("Check All"));
  ASSERT_TRUE(fx.driver().tap("Uncheck All"));
  EXPECT_EQ(filterButton(), "Check All");
  EXPECT_THAT(flags(), Each(false));
  EXPECT_THAT(checkMarks(), Each(false));
  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_FALSE(cuisineCat->get("selected").asBool());
  // This also relies on the dining distance being at its widest, as a shorter one counts as a
  // filter by itself.
  EXPECT_FALSE(filterScreen().isFiltered());
}

TEST_F(ToDoFilterCatsListViewTest, LeavingOtherwiseStillRecordsTheCategory) {
  openCuisines();
  ASSERT_TRUE(options().tapRow(1));
  // Replacing the screen bypasses the back button, so the flag must be written by the leaving
  // itself.
  nav.replaceScreen("HomeView");
  fx.driver().settle();
  EXPECT_TRUE(cuisineCat->get("selected").asBool());
}

TEST_F(ToDoFilterCatsListViewTest, UnknownOptionListIsEmptyAndClearsTheCategory) {
  // "selected" starts true, so the false read at the end can only come from the write on leaving.
  auto cat = Record::make({{"id", "noSuchList"}, {"name", "Nothing"}, {"selected", true}});
  // The data carries no "currentToDoSection", so the screen has to open without one.
  nav.pushScreen("ToDoFilterCatsListView", Value(Record::make({{"currentFilterCat", cat}})));
  fx.driver().settle();
  EXPECT_EQ(options().rowCount(), 0u);
  EXPECT_EQ(dynamic_cast<ToDoFilterCatsListView&>(*nav.activeScreen()).titleText(), "Narrow Results By Nothing");
  ASSERT_TRUE(fx.driver().tap("backButton"));
  EXPECT_FALSE(cat->get("selected").asBool());
}

}  // namespace
