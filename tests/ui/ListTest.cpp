/*
 * Tests the list through its record collection, its renderers and its selection. Changes to the
 * collection reach the renderers without further calls on the list, while taps move the selection
 * and fire events. The fixture starts each test with ten rows, and the tests compare renderer
 * pointers and the count of renderers made to prove reuse.
 */
#include "platform/ui/List.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/IndexChangeEvent.h"
#include "platform/ui/Label.h"

namespace {

using platform::Record;
using platform::RecordPtr;

using NameRenderer = uitest::KeyRenderer;

std::vector<RecordPtr> rows(int n) {
  std::vector<RecordPtr> out;
  for (int i = 0; i < n; ++i) out.push_back(Record::make({{"name", "row " + std::to_string(i)}}));
  return out;
}

// The unchecked cast holds because SetUp installs a factory that makes this renderer type and no
// other.
std::string shown(platform::RowRenderer* r) { return static_cast<NameRenderer*>(r)->shown(); }

class ListTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    list.setItemRenderer([] { return std::make_unique<NameRenderer>(); });
    data.replaceAll(rows(10));
    list.setDataProvider(&data);
  }
  // Declared before the list, which is given its address, so that the list is destroyed first and
  // its pointer does not outlive the records.
  platform::RecordList data;
  platform::List list{"list"};
};

TEST_F(ListTest, RenderersAreReusedAcrossRowsAsTheListScrolls) {
  list.setVisibleRowCount(3);
  ASSERT_EQ(list.renderers().size(), 3u);
  auto* firstRenderer = static_cast<NameRenderer*>(list.renderers()[0]);
  std::size_t made = list.renderersMade();

  // Row 6 becomes the last of three visible rows, so the window starts at 6 - 3 + 1 = 4. The
  // renderer that showed row 0 now shows row 4, and row 1 has no renderer.
  list.scrollToRow(6);
  EXPECT_EQ(list.renderersMade(), made);
  EXPECT_EQ(list.firstVisibleRow(), 4u);
  EXPECT_EQ(list.rendererFor(4), firstRenderer);
  EXPECT_EQ(shown(firstRenderer), "row 4");
  EXPECT_EQ(list.rendererFor(6)->data(), data.at(6));
  EXPECT_EQ(list.rendererFor(1), nullptr);

  data.replaceAll(rows(2));  // a reload hands the same renderers the new rows
  // With fewer rows than the window holds, the list shrinks to two renderers and the window
  // returns to row 0, even though it had been scrolled to row 4.
  EXPECT_EQ(list.renderers().size(), 2u);
  EXPECT_EQ(list.renderers()[0], firstRenderer);
  EXPECT_EQ(shown(firstRenderer), "row 0");
  EXPECT_EQ(list.renderersMade(), made);
}

TEST_F(ListTest, ATapSelectsTheRowAndAnnouncesAChangeOnlyWhenTheSelectionMoves) {
  std::vector<std::string> heard;
  auto change = list.addEventListener(platform::List::CHANGE, [&](const platform::Event& e) {
    auto& c = static_cast<const platform::IndexChangeEvent&>(e);
    heard.push_back("change " + std::to_string(c.oldIndex) + ">" + std::to_string(c.newIndex));
  });
  auto click = list.onClick([&] { heard.push_back("click " + std::to_string(list.selectedIndex())); });

  // The first tap moves the selection from -1 to 2 and announces the change before the click, so
  // the click listener already reads 2. The second tap adds a click alone. Row 10 lies past the
  // last index, 9, and is refused without any event.
  EXPECT_TRUE(list.tapRow(2));
  EXPECT_TRUE(list.tapRow(2));
  EXPECT_FALSE(list.tapRow(10));
  EXPECT_THAT(heard, ::testing::ElementsAre("change -1>2", "click 2", "click 2"));
  EXPECT_TRUE(list.rendererFor(2)->selected());
  EXPECT_EQ(list.selectedItem(), data.at(2));

  // Row 2 was selected; with row 0 gone the same record sits at index 1.
  data.removeAt(0);  // the selection follows its row
  EXPECT_EQ(list.selectedIndex(), 1);
  data.replaceAll(rows(3));  // a reload clears it
  EXPECT_EQ(list.selectedIndex(), -1);
  list.setEnabled(false);
  EXPECT_FALSE(list.tapRow(0));
}

TEST_F(ListTest, ARefreshGivesEveryRowItsRecordAgain) {
  // No visible row count is set here, so all ten rows have renderers and position 3 shows row 3.
  auto* r = static_cast<NameRenderer*>(list.renderers()[3]);
  int before = r->given;
  // The record object stays the same and only its field changes, so the refresh must hand it over
  // again even though the pointer is equal. The count rises by exactly one over both calls.
  data.mutableItems()[3]->set("name", "renamed");
  data.refresh();
  EXPECT_EQ(r->given, before + 1);
  EXPECT_EQ(shown(r), "renamed");
}

}  // namespace

namespace {

// A list of many thousand rows (a feed without bounds) builds renderers for a
// window of rows only, and a tap on a row past it scrolls the window there.
TEST_F(ListTest, ALongListRendersAWindowThatFollowsTheTappedRow) {
  data.replaceAll(rows(5000));
  ASSERT_EQ(list.renderers().size(), platform::List::MAX_RENDERED_ROWS);
  ASSERT_TRUE(list.tapRow(4321));
  EXPECT_EQ(list.selectedIndex(), 4321);
  ASSERT_NE(list.rendererFor(4321), nullptr);
  EXPECT_EQ(shown(list.rendererFor(4321)), "row 4321");
  // The count includes the renderers made for the first ten rows and those used after the jump to
  // row 4321, so both steps must reuse what exists.
  EXPECT_LE(list.renderersMade(), platform::List::MAX_RENDERED_ROWS);
}

}  // namespace
