// The paged list's scroller skin draws only during a highlight capture.
#include <gtest/gtest.h>

#include "guide/skins/PagedListScrollerSkin.h"
#include "guide/skins/PagedListSkin.h"
#include "platform/ui/List.h"

namespace {

TEST(PagedListScrollerSkin, BlackFillOnlyWhileCaptured) {
  platform::List list("paged");
  list.setWidth(320);
  list.setHeight(200);
  auto owned = std::make_unique<guide::PagedListSkin>();
  // Taken before the move below, as the list owns the skin from then on.
  guide::PagedListSkin& skin = *owned;
  list.setSkin(std::move(owned));
  list.validateNow();
  guide::PagedListScrollerSkin& scroller = skin.scrollerSkin();
  // Asking for a redraw and running it at once shows that a real drawing pass leaves nothing,
  // rather than that no pass has happened yet.
  scroller.invalidateDisplayList();
  scroller.validateNow();
  EXPECT_EQ(scroller.graphics().toString(), "");

  scroller.beginHighlightBitmapCapture();
  // The rectangle is the list's full 320 by 200.
  const std::string fill = "beginFill(0x000000, 1)\ndrawRect(0, 0, 320, 200)\nendFill()\n";
  EXPECT_EQ(scroller.graphics().toString(), fill);
  scroller.invalidateDisplayList();
  scroller.validateNow();
  EXPECT_EQ(scroller.graphics().toString(), fill) << "a layout pass during the capture keeps the fill";

  scroller.endHighlightBitmapCapture();
  EXPECT_EQ(scroller.graphics().toString(), "");
}

}  // namespace
