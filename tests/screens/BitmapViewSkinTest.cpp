// The screens' background skin draws the grid picture over the whole skin in
// both of its states, the picture is among the installed assets, and the
// screens that take it as their default wear it.
#include <gtest/gtest.h>

#include <filesystem>

#include "guide/skins/BitmapViewSkin.h"
#include "platform/ui/Group.h"
#include "platform/ui/ScreenRegistry.h"
#include "support/GuideFixture.h"

namespace {

TEST(BitmapViewSkin, GridPictureBehindTheContentInBothStates) {
  platform::Group host("screen");
  host.setWidth(320);
  host.setHeight(480);
  // The reference is taken before the move because the host owns the skin from then on. Moving a
  // unique_ptr leaves the object where it is, so the reference holds as long as the host keeps the
  // skin.
  auto owned = std::make_unique<guide::BitmapViewSkin>();
  guide::BitmapViewSkin& skin = *owned;
  host.setSkin(std::move(owned));
  // Read before the loop sets any state, so this is the state the skin has without being told one.
  EXPECT_EQ(skin.currentState(), "disabled");
  for (const char* state : {"disabled", "normal"}) {
    SCOPED_TRACE(state);
    skin.setCurrentState(state);
    // Asking for a redraw in each pass keeps the second state from being judged by the first one's
    // drawing. The exact match also shows that a redraw replaces the old commands, since appending
    // would leave two drawImage lines.
    skin.invalidateDisplayList();
    skin.validateNow();
    EXPECT_EQ(skin.graphics().toString(), "drawImage(\"assets/bg_grid.png\", 0, 0, 320, 480)\n");
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VELMORA_SOURCE_DIR "/data") /
                                               guide::BitmapViewSkin::BG_GRID));
}

TEST(BitmapViewSkin, WornByTheScreensThatTakeItAsDefault) {
  support::GuideFixture fx(false);
  platform::Env::Scope scope(fx.env);
  for (const char* name : {"DiningListView", "AccommodationsListView", "NightlifeListView", "AttractionsListView",
                           "ShoppingListView", "ToursListView", "MyTripsView", "LocationDetailView", "ToDoFilterView",
                           "ToursView", "ToursLandingView"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<platform::Screen> screen = platform::ScreenRegistry::create(name);
    ASSERT_NE(screen, nullptr);
    // The cast gives null both for a missing skin and for one of another type, so the next check
    // catches either.
    auto* skin = dynamic_cast<guide::BitmapViewSkin*>(screen->skin());
    ASSERT_NE(skin, nullptr);
    screen->setWidth(320);
    screen->setHeight(480);
    screen->validateNow();
    EXPECT_EQ(skin->graphics().toString(), "drawImage(\"assets/bg_grid.png\", 0, 0, 320, 480)\n");
  }
}

}  // namespace
