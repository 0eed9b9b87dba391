// The paged list skin's recorded drawing: the dots of the pages (count,
// current page, cell size by authored density, placement) and the background
// with and without a border.
#include <gtest/gtest.h>

#include "guide/skins/PagedListScrollerSkin.h"
#include "guide/skins/PagedListSkin.h"
#include "platform/ui/Application.h"
#include "platform/ui/List.h"

namespace {

using guide::PagedListSkin;

class PagedListSkinTest : public ::testing::Test {
 protected:
  // A list of n pages, w by h, in an application authored at dpi (0: none).
  PagedListSkin& make(std::size_t n, double w, double h, bool horizontal, int dpi = 0) {
    app.setApplicationDPI(dpi);
    // Only a list inside the application sees the authored density. With dpi 0 the free-standing
    // list is used, so the skin falls back to its default cell size.
    list = dpi ? &app.add<platform::List>("paged") : &loose;
    list->setWidth(w);
    list->setHeight(h);
    // The axis whose scroll policy is on decides the skin's orientation, so exactly one of the two
    // is switched on.
    list->setHorizontalScrollPolicy(horizontal ? "on" : "off");
    list->setVerticalScrollPolicy(horizontal ? "off" : "on");
    // The same record is repeated n times, since only the number of rows matters to the dots.
    rows.replaceAll(std::vector<platform::RecordPtr>(n, platform::Record::make()));
    list->setDataProvider(&rows);
    auto skin = std::make_unique<PagedListSkin>();
    PagedListSkin& ref = *skin;
    list->setSkin(std::move(skin));
    return ref;
  }

  platform::Application app;
  platform::List loose{"paged"};
  platform::List* list = nullptr;
  platform::RecordList rows;
};

TEST_F(PagedListSkinTest, DotsPerPage) {
  const char* kCurrent = "beginFill(0x4588C5, 1)\n";
  const char* kOther = "beginFill(0xE5176E, 1)\n";
  auto at = [](const char* fill, const char* circle) { return std::string(fill) + circle + "\n"; };
  // Without a density or at 160 a cell is 16 px. The strip is centred along the scroll axis and
  // sits half a cell from the far edge: five cells take 80 px, so x = (320 - 80) / 2 = 120 and y =
  // 200 - 16 - 8 = 176. Halves are dropped: three vertical cells in 201 px give (201 - 48) / 2 =
  // 76.5, so y is 76.
  const struct {
    const char* what;
    std::size_t n;
    double w, h;
    bool horizontal;
    // The current dot is the scroll position rounded to the nearest page: 2.5 gives index 3, the
    // fourth dot, and 0.49 gives index 0.
    double scroll;  // pages
    int dpi;
    std::string drawing;
    double x, y;
  } cases[] = {
      {"no items: no dot", 0, 320, 200, true, 0, 0, "", 160, 176},
      {"one item: one current dot", 1, 320, 200, true, 0, 0, at(kCurrent, "drawCircle(8, 8, 4)") + "endFill()\n", 152,
       176},
      {"five items at 2.5 pages: the fourth is current", 5, 320, 200, true, 2.5, 160,
       at(kOther, "drawCircle(8, 8, 4)") + "endFill()\n" + at(kOther, "drawCircle(24, 8, 4)") + "endFill()\n" +
           at(kOther, "drawCircle(40, 8, 4)") + "endFill()\n" + at(kCurrent, "drawCircle(56, 8, 4)") + "endFill()\n" +
           at(kOther, "drawCircle(72, 8, 4)") + "endFill()\n",
       120, 176},
      {"vertical, just under half a page: the first is current", 3, 320, 201, false, 0.49, 0,
       at(kCurrent, "drawCircle(8, 8, 4)") + "endFill()\n" + at(kOther, "drawCircle(8, 24, 4)") + "endFill()\n" +
           at(kOther, "drawCircle(8, 40, 4)") + "endFill()\n",
       296, 76},
      {"authored at 240: 24 px cells", 2, 321, 200, true, 1, 240,
       at(kOther, "drawCircle(12, 12, 6)") + "endFill()\n" + at(kCurrent, "drawCircle(36, 12, 6)") + "endFill()\n", 136,
       164},
      {"authored at 320: 32 px cells", 1, 320, 200, true, 0, 320, at(kCurrent, "drawCircle(16, 16, 8)") + "endFill()\n",
       144, 152},
      {"page size 0: nothing", 3, 0, 200, true, 0, 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PagedListSkin& skin = make(c.n, c.w, c.h, c.horizontal, c.dpi);
    // Pages become pixels here: 2.5 pages of 320 is a position of 800.
    if (c.horizontal) list->setHorizontalScrollPosition(c.scroll * c.w);
    else list->setVerticalScrollPosition(c.scroll * c.h);
    list->validateNow();
    EXPECT_EQ(skin.orientation(), c.horizontal ? PagedListSkin::Orientation::Horizontal
                                               : PagedListSkin::Orientation::Vertical);
    EXPECT_EQ(skin.pageIndicator().graphics().toString(), c.drawing);
    // The place is compared only when dots were drawn.
    if (!c.drawing.empty()) {
      EXPECT_EQ(skin.pageIndicator().x(), c.x);
      EXPECT_EQ(skin.pageIndicator().y(), c.y);
    }
    // The list owns the skin, so the reference from make() ends here, and the next case starts
    // with no skin on the list.
    list->setSkin(nullptr);
  }
}

TEST_F(PagedListSkinTest, RedrawnWhenRowsChangeOrTheListScrolls) {
  PagedListSkin& skin = make(2, 320, 200, true);
  list->validateNow();
  // Each dot records three commands (begin fill, circle, end fill), so two dots give 6 and three
  // give 9.
  EXPECT_EQ(skin.pageIndicator().graphics().commands().size(), 6u);
  rows.add(platform::Record::make());
  list->validateNow();
  EXPECT_EQ(skin.pageIndicator().graphics().commands().size(), 9u);
  // 640 is two pages of 320, which makes the third dot current. Its fill is command 6, after the
  // six commands of the first two dots.
  list->setHorizontalScrollPosition(640);
  list->validateNow();
  EXPECT_EQ(skin.pageIndicator().graphics().commands()[6].color, PagedListSkin::CURRENT_PAGE_COLOR);
}

TEST_F(PagedListSkinTest, BackgroundBorderAndScroller) {
  const struct {
    const char* what;
    bool border;
    std::string drawing;
    // A visible border takes 1 px from each side, so the background and the viewport shrink from
    // 320 by 200 to 318 by 198.
    double inset;
  } cases[] = {
      {"no border", false, "beginFill(0x202020, 0.5)\ndrawRect(0, 0, 320, 200)\nendFill()\n", 0},
      {"border", true,
       "beginFill(0x202020, 0.5)\ndrawRect(1, 1, 318, 198)\nendFill()\nlineStyle(1, 0xFF0000, 0.8)\n"
       "drawRect(0, 0, 319, 199)\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No rows are needed, as only the skin's own background and its parts are checked.
    PagedListSkin& skin = make(0, 320, 200, true);
    list->setStyle("borderVisible", c.border);
    list->setStyle("contentBackgroundColor", 0x202020);
    list->setStyle("contentBackgroundAlpha", 0.5);
    list->setStyle("borderColor", 0xFF0000);
    list->setStyle("borderAlpha", 0.8);
    list->validateNow();
    EXPECT_EQ(skin.graphics().toString(), c.drawing);
    // The scroller keeps the full size of the list with or without the border; only the viewport
    // inside it is inset.
    EXPECT_EQ(skin.scroller().width(), 320);
    EXPECT_EQ(skin.scroller().height(), 200);
    EXPECT_EQ(skin.viewport().x(), c.inset);
    EXPECT_EQ(skin.viewport().width(), 320 - 2 * c.inset);
    EXPECT_EQ(skin.viewport().height(), 200 - 2 * c.inset);
    EXPECT_EQ(skin.scroller().skin(), &skin.scrollerSkin());
    list->setSkin(nullptr);
  }
}

}  // namespace
