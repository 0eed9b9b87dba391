// The five button skins' recorded drawing in each button state, on a 100 by 40
// button labelled "Go" with an icon.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

#include "guide/skins/FilterButtonSkin.h"
#include "guide/skins/ImageButtonSkin.h"
#include "guide/skins/ListButtonSkin.h"
#include "guide/skins/LocationButtonSkin.h"
#include "guide/skins/SquareButtonSkin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"

namespace {

using guide::LayeredButtonSkin;

enum class State { Up, Over, Down, Disabled };

// Alpha is kept apart from the drawing because a skin can fade as a whole: the disabled square
// button has full-strength commands but a skin alpha of 0.5, while the others fade inside their
// commands.
struct Drawn {
  std::string drawing;
  double alpha;  // of the whole skin
};

using MakeSkin = std::function<std::unique_ptr<LayeredButtonSkin>()>;

// Gives a factory rather than a skin, since setSkin takes ownership and every draw needs a new
// one.
template <typename SkinT>
MakeSkin maker() {
  return [] { return std::make_unique<SkinT>(); };
}

Drawn draw(const MakeSkin& make, State state, double w = 100, double h = 40) {
  platform::Button button("b", "Go", "assets/go.png");
  button.setWidth(w);
  button.setHeight(h);
  auto owned = make();
  // The reference is taken before the pointer is moved away; it stays good because the button
  // keeps the skin alive until this function returns.
  LayeredButtonSkin& skin = *owned;
  button.setSkin(std::move(owned));
  switch (state) {
    case State::Up: break;
    // Set on the skin itself, whereas down and disabled go through the button and so also test
    // that it passes its state on.
    case State::Over: skin.setCurrentState("over"); break;
    case State::Down: button.press(); break;
    case State::Disabled: button.setEnabled(false); break;
  }
  // Up changes nothing after the skin is set, so a redraw is asked for outright before validateNow
  // carries it out.
  skin.invalidateDisplayList();
  skin.validateNow();
  return {skin.graphics().toString(), skin.alpha()};
}

TEST(LayeredButtonSkin, DrawingPerState) {
  const std::string listFill = "beginFill(0x000000, %)\ndrawRect(0, 0, 100, 40)\nendFill()\n";
  // Works on a copy of listFill and swaps its single % for the alpha, so list("0.2") starts with
  // beginFill(0x000000, 0.2).
  auto list = [&](const char* a) { return std::string(listFill).replace(listFill.find('%'), 1, a); };
  // fg is a suffix, not a number: an alpha of 1 is left out of image and text commands, so it is
  // either empty or ", 0.5". Fills always write theirs. The 24 high icon sits at 8, which centres
  // it in 40.
  auto location = [](const char* bg, const char* fg, const char* overlay) {
    return std::string("beginFill(0xFFFFFF, ") + bg + ")\ndrawRoundRect(0, 0, 100, 40, 6)\nendFill()\n" +
           "drawImage(\"assets/go.png\", 8, 8, 24, 24" + fg + ")\n" + "drawText(40, 13, \"Go\", 0x333333, 14" + fg +
           ")\n" + "beginFill(0x000000, " + overlay + ")\ndrawRoundRect(0, 0, 100, 40, 6)\nendFill()\n";
  };
  // The overlay is 39 high, one less than the button, so the line at y 39 stays uncovered when
  // pressed.
  auto filter = [](const char* bg, const char* overlay, const char* label) {
    return std::string("beginFill(0xFFFFFF, ") + bg + ")\ndrawRect(0, 0, 100, 40)\nendFill()\n" +
           "beginFill(0xD8D8D8, 1)\ndrawRect(0, 39, 100, 1)\nendFill()\n" + "beginFill(0x4588C5, " + overlay +
           ")\ndrawRect(0, 0, 100, 39)\nendFill()\n" + "drawText(10, 13, \"Go\", 0x333333, 14" + label + ")\n";
  };
  // Only the colours vary. The label's y of 13 is (40 - 14) / 2, its 14 high text centred in the
  // button.
  auto square = [](const char* fill, const char* label) {
    return std::string("beginFill(") + fill + ", 1)\ndrawRect(0, 0, 100, 40)\nendFill()\n" + "drawText(4, 13, \"Go\", " +
           label + ", 14)\n";
  };
  // The icon fills the whole button and no label is drawn, although the button has one.
  auto image = [](const char* icon, const char* overlay) {
    return std::string("drawImage(\"assets/go.png\", 0, 0, 100, 40") + icon + ")\n" + "beginFill(0x000000, " + overlay +
           ")\ndrawRect(0, 0, 100, 40)\nendFill()\n";
  };
  const struct {
    const char* skin;
    MakeSkin make;
    // For the square skin, down looks like up, and disabled has the colours of over at half alpha.
    // The list skin draws over and disabled alike.
    Drawn up, over, down, disabled;
  } cases[] = {
      {"ListButtonSkin", maker<guide::ListButtonSkin>(), {list("0"), 1}, {list("0.2"), 1}, {list("0.5"), 1},
       {list("0.2"), 1}},
      {"LocationButtonSkin", maker<guide::LocationButtonSkin>(), {location("0.9", "", "0"), 1},
       {location("0.9", "", "0"), 1}, {location("0.9", "", "0.3"), 1}, {location("0.5", ", 0.5", "0"), 1}},
      {"FilterButtonSkin", maker<guide::FilterButtonSkin>(), {filter("1", "0", ""), 1}, {filter("1", "0", ""), 1},
       {filter("1", "0.3", ""), 1}, {filter("0.5", "0", ", 0.5"), 1}},
      {"SquareButtonSkin", maker<guide::SquareButtonSkin>(), {square("0x3B6ED1", "0xFFFFFF"), 1},
       {square("0x999999", "0x333333"), 1}, {square("0x3B6ED1", "0xFFFFFF"), 1},
       {square("0x999999", "0x333333"), 0.5}},
      {"ImageButtonSkin", maker<guide::ImageButtonSkin>(), {image("", "0"), 1}, {image("", "0"), 1},
       {image("", "0.5"), 1}, {image(", 0.5", "0"), 1}},
  };
  for (const auto& c : cases) {
    for (auto [state, name, expected] : {std::tuple{State::Up, "up", c.up}, std::tuple{State::Over, "over", c.over},
                                         std::tuple{State::Down, "down", c.down},
                                         std::tuple{State::Disabled, "disabled", c.disabled}}) {
      SCOPED_TRACE(std::string(c.skin) + " " + name);
      const Drawn drawn = draw(c.make, state);
      // Compares the whole text, so the order of the commands counts too: an overlay drawn before
      // the icon would fail.
      EXPECT_EQ(drawn.drawing, expected.drawing);
      EXPECT_EQ(drawn.alpha, expected.alpha);
    }
  }
}

TEST(LayeredButtonSkin, SquareButtonIsDrawnAtLeast21By30) {
  // Asked for 10 by 10, the skin draws 21 by 30, and the label is centred in the raised height:
  // (30 - 14) / 2 = 8.
  EXPECT_EQ(draw(maker<guide::SquareButtonSkin>(), State::Up, 10, 10).drawing,
            "beginFill(0x3B6ED1, 1)\ndrawRect(0, 0, 21, 30)\nendFill()\ndrawText(4, 8, \"Go\", 0xFFFFFF, 14)\n");
}

TEST(LayeredButtonSkin, SquareButtonSkinGivesASmallerButtonItsMinimumSizeInLayout) {
  platform::Group row("row", platform::Group::Layout::Tile);
  auto& small = row.add<platform::Button>("small", "Go");
  auto& next = row.add<platform::Button>("next", "On");
  small.setSkin(std::make_unique<guide::SquareButtonSkin>());
  next.setSkin(std::make_unique<guide::SquareButtonSkin>());
  // Wide enough for two buttons of 21 side by side, so the measured height is that of one row, 30.
  row.setWidth(200);
  row.validateNow();
  EXPECT_EQ(small.width(), guide::SquareButtonSkin::MIN_WIDTH);
  EXPECT_EQ(small.height(), guide::SquareButtonSkin::MIN_HEIGHT);
  EXPECT_EQ(next.x(), 21) << "the next button is placed after the first one's 21";
  EXPECT_EQ(row.measuredHeight(), 30);

  // Already larger than the minimum both ways, so setting the skin must leave its size alone.
  platform::Button large("large", "Go");
  large.setWidth(100);
  large.setHeight(40);
  large.setSkin(std::make_unique<guide::SquareButtonSkin>());
  EXPECT_EQ(large.width(), 100);
  EXPECT_EQ(large.height(), 40);
}

TEST(LayeredButtonSkin, PressAndReleaseReturnToUp) {
  platform::Button button("b", "Go");
  button.setWidth(100);
  button.setHeight(40);
  button.setSkin(std::make_unique<guide::ListButtonSkin>());
  auto* skin = button.skin();
  button.press();
  EXPECT_EQ(skin->currentState(), "down");
  button.release();
  // Brings the recorded drawing up to date with the release before it is read.
  skin->validateNow();
  EXPECT_EQ(skin->currentState(), "up");
  // The first command is the list skin's only fill: alpha 0 when up, 0.5 if the pressed drawing
  // had stayed.
  EXPECT_EQ(skin->graphics().commands().front().alpha, 0);
}

}  // namespace
