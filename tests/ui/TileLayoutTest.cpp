/*
 * Tests how cells wrap into rows, first in the layout calculation alone and then in a list and a
 * group that use it. The calculation takes a width, the cells and a gap and yields a column count.
 * The list and the group run it as part of their own layout, so those tests set sizes, call
 * settle(), and then compare cell positions and the printed lines, which follow the same rows.
 */
#include "platform/ui/TileLayout.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/List.h"
#include "platform/ui/TextView.h"

namespace {

using ::testing::ElementsAre;

TEST(TileLayoutTest, ColumnsAreTheWidthOverTheWidestCellAndAtLeastOne) {
  struct Case {
    double width;
    std::vector<double> cellWidths;
    double gap;
    std::size_t columns;
  };
  // A gap stands between cells but not after the last, so n columns need n * widest + (n - 1) *
  // gap. With cells of 30 and a gap of 5, three need 100 and fit exactly, while two need 65 and do
  // not fit in 64. Cells without a width cannot be divided by, so their count is the answer.
  const Case cases[] = {
      {100, {30, 30, 30, 30, 30}, 0, 3},
      {90, {30, 30, 30, 30}, 0, 3},       // exactly three
      {100, {20, 30, 10, 30}, 0, 3},      // the widest cell counts
      {20, {30, 30}, 0, 1},               // narrower than one cell
      {0, {30, 30}, 0, 1},                // no width yet
      {100, {0, 0, 0}, 0, 3},             // cells with no width yet stand in one row
      {100, {30, 30, 30, 30}, 5, 3},      // 30 + 5 + 30 + 5 + 30 fits, a fourth does not
      {64, {30, 30}, 5, 1},
  };
  for (const auto& c : cases) {
    // Owns the cells, since the layout is given plain pointers. It is declared outside the inner
    // loop so that the cells outlive the layout.
    std::vector<std::unique_ptr<platform::Component>> owned;
    std::vector<platform::Component*> cells;
    for (double w : c.cellWidths) {
      owned.push_back(std::make_unique<platform::Component>());
      owned.back()->setWidth(w);
      owned.back()->setHeight(10);
      cells.push_back(owned.back().get());
    }
    platform::TileLayout layout(c.width, cells, c.gap);
    EXPECT_EQ(layout.columns(), c.columns) << c.width << " gap " << c.gap;
  }
}

class TiledListTest : public uitest::UiFixture {
 protected:
  TiledListTest() {
    list.setLayout(platform::List::Layout::Tile);
    list.setItemRenderer([] {
      auto r = std::make_unique<uitest::KeyRenderer>();
      // The factory sizes the cells itself, so the list has a cell width to divide by: 100 over 30
      // gives three columns.
      r->setWidth(30);
      r->setHeight(20);
      return r;
    });
    for (int i = 0; i < 7; ++i) data.add(platform::Record::make({{"name", "cell " + std::to_string(i)}}));
    list.setDataProvider(&data);
    list.setWidth(100);
    settle();
  }
  // Declared before the list, which holds its address, so the list is destroyed first.
  platform::RecordList data;
  platform::List list{"tiles"};
};

TEST_F(TiledListTest, CellsWrapAtTheListsWidthAndEachRowPrintsOnOneLine) {
  EXPECT_EQ(platform::TextView::render(list).text,
            "[1] cell 0  [2] cell 1  [3] cell 2\n"
            "[4] cell 3  [5] cell 4  [6] cell 5\n"
            "[7] cell 6\n");
  std::vector<std::pair<double, double>> at;
  for (auto* r : list.renderers()) at.emplace_back(r->x(), r->y());
  // Cell i stands at column i % 3 and row i / 3, so cell 6 starts the third row at 0, 40. The 10
  // units left over at the right are not shared out among the cells.
  EXPECT_THAT(at, ElementsAre(std::pair{0., 0.}, std::pair{30., 0.}, std::pair{60., 0.}, std::pair{0., 20.},
                              std::pair{30., 20.}, std::pair{60., 20.}, std::pair{0., 40.}));
  EXPECT_EQ(list.renderers().front()->width(), 30) << "a cell keeps its own width";

  // Two cells need 60 and three need 90, so a width of 61 gives two columns and moves cell 2 down
  // to y 20.
  list.setWidth(61);
  settle();
  EXPECT_EQ(list.tiles().columns(), 2u);
  EXPECT_EQ(list.renderers()[2]->y(), 20);
  // The index counts records, not printed lines: 6 is the seventh cell, although the tiles now
  // form four lines.
  EXPECT_TRUE(list.tapRow(6));
  EXPECT_EQ(list.selectedIndex(), 6);
}

class TileGroupTest : public uitest::UiFixture {};

TEST_F(TileGroupTest, ATileGroupWithoutAWidthWrapsAtItsParentsAndButtonsAreAsLargeAsTheirPictures) {
  platform::Group parent("parent");
  parent.setWidth(70);
  auto& tiles = parent.add<platform::Group>("tiles", platform::Group::Layout::Tile);
  for (int n = 1; n <= 5; ++n) {
    // The button gets no size of its own; it takes the 32 by 10 of the picture inside it, and the
    // group wraps by that.
    auto& picture = tiles.add<platform::Button>("tile" + std::to_string(n)).add<platform::Component>();
    picture.setWidth(32);
    picture.setHeight(10);
  }
  // The group has no width, so the parent's 70 decides: two cells need 64 and a third would need
  // 96. Five tiles then fill three rows of height 10, which makes the group 30 high, and the
  // fourth tile stands at 32, 10.
  settle();
  EXPECT_EQ(platform::TextView::render(parent).text,
            "[1] tile1  [2] tile2\n"
            "[3] tile3  [4] tile4\n"
            "[5] tile5\n");
  EXPECT_EQ(tiles.children()[3]->x(), 32);
  EXPECT_EQ(tiles.children()[3]->y(), 10);
  EXPECT_EQ(tiles.height(), 30);
}

}  // namespace
