// The choice lists' row drawing, read back from the recorded commands: the
// grouped block's corners and outline, the fill by row state, the plain look's
// lines, the content layout, and the icon rules of the three subclasses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/renderers/FilterCategoryItemRenderer.h"
#include "guide/renderers/FilterOptionItemRenderer.h"
#include "guide/renderers/NearMeFilterItemRenderer.h"
#include "platform/ui/List.h"
#include "support/GuideFixture.h"

namespace {

using guide::StyledIconItemRenderer;
using platform::DrawCommand;
using platform::Record;
using Op = platform::DrawCommand::Op;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr double kWidth = 300;
constexpr double kHeight = 44;

class StyledIconItemRendererTest : public ::testing::Test {
 protected:
  // Rebuilds the list with the given number of rows, drawn by renderer R. Every item carries two
  // different texts, "Row i" and "Option i", so a test can tell which field a renderer reads, and
  // only item 0 has its own selected flag set.
  template <typename R = guide::FilterCategoryItemRenderer>
  void show(std::size_t rows) {
    std::vector<platform::RecordPtr> items;
    for (std::size_t i = 0; i < rows; ++i)
      items.push_back(Record::make({{"name", "Row " + std::to_string(i)},
                                    {"labelField", "Option " + std::to_string(i)},
                                    {"selected", i == 0}}));
    list.setItemRenderer([] { return std::make_unique<R>(); });
    data.replaceAll(std::move(items));
    // The renderers are made in this pass, so row() has nothing to return before it.
    list.validateNow();
  }
  StyledIconItemRenderer& row(std::size_t i) { return dynamic_cast<StyledIconItemRenderer&>(*list.renderers().at(i)); }
  std::vector<DrawCommand> drawn(std::size_t i) {
    // Validates first, so that styles and states set since the last pass are in the commands
    // returned.
    row(i).validateNow();
    return row(i).graphics().commands();
  }
  // Returns null when the operation does not occur. The pointer leads into the caller's vector and
  // is good only as long as that is.
  static const DrawCommand* first(const std::vector<DrawCommand>& commands, Op op) {
    for (auto& c : commands)
      if (c.op == op) return &c;
    return nullptr;
  }
  void SetUp() override {
    list.setWidth(kWidth);
    list.setDataProvider(&data);
  }

  support::GuideFixture fx{false};
  // Declared after fx and before list, so the environment is in force while the list is made and
  // until it is gone.
  platform::Env::Scope scope{fx.env};
  platform::RecordList data;
  platform::List list{"catsList"};
};

TEST_F(StyledIconItemRendererTest, GroupedBlockRoundsOnlyTheOuterCorners) {
  const struct {
    std::size_t rows;
    // A single row is both first and last and rounds all four corners. With more rows the first
    // rounds its top, the last its bottom, and those between stay square.
    std::vector<std::vector<double>> radii;  // per row: tl, tr, bl, br
  } cases[] = {
      {1, {{10, 10, 10, 10}}},
      {2, {{10, 10, 0, 0}, {0, 0, 10, 10}}},
      {3, {{10, 10, 0, 0}, {0, 0, 0, 0}, {0, 0, 10, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    show(c.rows);
    for (std::size_t i = 0; i < c.rows; ++i) {
      auto commands = drawn(i);
      std::vector<Op> ops;
      for (auto& command : commands) ops.push_back(command.op);
      // The line style comes after the fill begins and before the shape, so one shape gets both
      // its fill and its outline.
      EXPECT_THAT(ops, ElementsAre(Op::BeginFill, Op::LineStyle, Op::DrawRoundRectComplex, Op::EndFill));
      EXPECT_EQ(commands[1].args.at(0), 1);
      EXPECT_EQ(commands[1].color, 0xB8B8B8u);
      // x, y, width and height, followed by the four radii. The width is 300 - 1 = 299, while the
      // height stays at the full 44.
      std::vector<double> expected{0.5, 0.5, kWidth - 1, kHeight};
      expected.insert(expected.end(), c.radii[i].begin(), c.radii[i].end());
      EXPECT_THAT(commands[2].args, ElementsAreArray(expected));
      // Unselected, with no alternating colours: the fill is transparent, the outline still drawn.
      EXPECT_EQ(commands[0].alpha, 0);
    }
  }
}

TEST_F(StyledIconItemRendererTest, FillFollowsTheRowState) {
  const struct {
    const char* name;
    bool selected, caret, pressed;
    // An empty value stands for a style that is not set.
    platform::Value downColor, alternating;
    std::size_t index;
    bool gradient;
    // A pressed row runs from its base colour to one with each channel at 80 percent: 0x80 is 128,
    // and 128 * 0.8 = 102.4 gives 0x66; 0xFF gives 0xCC. The base is downColor if set, else the
    // white of a selected row, else 0, which is drawn opaque.
    std::vector<std::uint32_t> colors;
    double alpha;
  } cases[] = {
      {"plain", false, false, false, {}, {}, 0, false, {0}, 0},
      {"selected", true, false, false, {}, {}, 0, false, {0xFFFFFF}, 1},
      {"caret", false, true, false, {}, {}, 0, false, {0xFFFFFF}, 1},
      {"pressed with downColor", true, false, true, 0x808080, {}, 0, true, {0x808080, 0x666666}, 1},
      {"pressed, selected, no downColor", true, false, true, {}, {}, 0, true, {0xFFFFFF, 0xCCCCCC}, 1},
      {"pressed, no colour", false, false, true, {}, {}, 0, true, {0, 0}, 1},
      {"one alternating colour", false, false, false, {}, "navy", 1, false, {0x000080}, 1},
      {"alternating by index", false, false, false, {}, platform::ValueList{"white", "#EEEEEE", 0x123456}, 1,
       false, {0xEEEEEE}, 1},
      {"alternating wraps", false, false, false, {}, platform::ValueList{"white", "#EEEEEE"}, 2, false,
       {0xFFFFFF}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show(3);
    auto& r = row(c.index);
    // All five inputs are set in every case, so nothing depends on what the case before left
    // behind.
    r.setStyle("downColor", c.downColor);
    r.setStyle("alternatingItemColors", c.alternating);
    r.setSelected(c.selected);
    r.setCaret(c.caret);
    r.setPressed(c.pressed);
    const auto commands = drawn(c.index);
    ASSERT_FALSE(commands.empty());
    const DrawCommand& fill = commands.front();
    if (c.gradient) {
      ASSERT_EQ(fill.op, Op::BeginGradientFill);
      EXPECT_EQ(fill.colors, c.colors);
      EXPECT_THAT(fill.alphas, ElementsAre(c.alpha, c.alpha));
      EXPECT_EQ(fill.args.at(0), 90);
    } else {
      ASSERT_EQ(fill.op, Op::BeginFill);
      EXPECT_EQ(fill.color, c.colors[0]);
      EXPECT_EQ(fill.alpha, c.alpha);
    }
  }
}

TEST_F(StyledIconItemRendererTest, PlainLookDrawsLinesInsteadOfAnOutline) {
  const struct {
    std::size_t index;
    bool pressed;
    // The first row has a light line at its top and a dark one at 43. The last row puts its dark
    // and light lines at 44 and 45, below its own 44 px. A pressed row drops the light line and
    // keeps the dark one.
    std::vector<std::pair<double, std::uint32_t>> lines;  // y, colour, each at opacity 0.3
  } cases[] = {
      {0, false, {{0, 0xFFFFFF}, {kHeight - 1, 0x000000}}},
      {2, false, {{0, 0xFFFFFF}, {kHeight, 0x000000}, {kHeight + 1, 0xFFFFFF}}},
      {1, true, {{kHeight - 1, 0x000000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    show(3);
    auto& r = row(c.index);
    r.setStyle("borderStyle", "solid");
    r.setPressed(c.pressed);
    auto commands = drawn(c.index);
    EXPECT_EQ(first(commands, Op::LineStyle), nullptr);
    EXPECT_EQ(first(commands, Op::DrawRoundRectComplex), nullptr);
    std::vector<std::pair<double, std::uint32_t>> lines;
    // Looks at pairs of a plain fill followed by a rectangle. Writing k + 1 < size() also covers
    // an empty list, where size() - 1 would wrap round.
    for (std::size_t k = 0; k + 1 < commands.size(); ++k)
      if (commands[k].op == Op::BeginFill && commands[k + 1].op == Op::DrawRect) {
        const auto& rect = commands[k + 1].args;
        // A rectangle 1 px high is a line. Any other is the row's background, which must cover the
        // whole row and is not collected.
        if (rect.at(3) != 1) {
          EXPECT_THAT(rect, ElementsAre(0, 0, kWidth, kHeight));
          continue;
        }
        EXPECT_EQ(commands[k].alpha, 0.3);
        EXPECT_EQ(rect.at(2), kWidth);
        lines.emplace_back(rect.at(1), commands[k].color);
      }
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(StyledIconItemRendererTest, LayoutPlacesIconAndLabelByVerticalAlign) {
  // Paddings 10 at the sides and 6 above and below, a 24 px icon, a 17 px label line.
  const struct {
    const char* align;
    // With a height of 44, the bottom places are 44 - 6 - 24 = 14 for the icon and 44 - 6 - 17 =
    // 21 for the label. In the middle the icon is at (44 - 24) / 2 = 10, and the label's 13.5
    // becomes 14. An empty align counts as middle.
    double iconY, labelY;
  } cases[] = {{"top", 6, 6}, {"bottom", 14, 21}, {"middle", 10, 14}, {"", 10, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    show(1);
    auto& r = row(0);
    r.setStyle("verticalAlign", c.align);
    r.validateNow();
    // 256, so the icon keeps 20 px free to its right.
    EXPECT_EQ(r.iconDisplay().x(), kWidth - 10 - 10 - 24);
    EXPECT_EQ(r.iconDisplay().y(), c.iconY);
    EXPECT_EQ(r.iconDisplay().width(), 24);
    EXPECT_EQ(r.iconDisplay().height(), 24);
    EXPECT_EQ(r.labelDisplay().x(), 10);
    EXPECT_EQ(r.labelDisplay().y(), c.labelY);
  }
}

TEST_F(StyledIconItemRendererTest, IconsFollowTheListSelectionOrTheOptionsFlag) {
  // Row 0's item has selected true; the list selects row 1.
  auto icons = [this] {
    std::vector<std::string> out;
    for (auto* r : list.renderers()) out.push_back(dynamic_cast<StyledIconItemRenderer*>(r)->iconDisplay().source());
    return out;
  };
  const std::string on = StyledIconItemRenderer::SELECTED_IMAGE, off = StyledIconItemRenderer::UNSELECTED_IMAGE;

  show<guide::FilterCategoryItemRenderer>(3);
  list.setSelectedIndex(1);
  // Refreshing the data gives the rows their items again, so the icons are chosen with the new
  // selection.
  data.refresh();
  EXPECT_THAT(icons(), ElementsAre(off, on, off));
  EXPECT_EQ(row(0).labelDisplay().text(), "Row 0");

  show<guide::NearMeFilterItemRenderer>(3);
  list.setSelectedIndex(1);
  data.refresh();
  EXPECT_THAT(icons(), ElementsAre(off, on, off));
  EXPECT_EQ(row(0).labelDisplay().text(), "Option 0");

  show<guide::FilterOptionItemRenderer>(3);
  list.setSelectedIndex(1);
  data.refresh();
  // This renderer goes by the item's own selected flag: row 0 is on although the list has selected
  // row 1.
  EXPECT_THAT(icons(), ElementsAre(on, off, off));
  EXPECT_EQ(row(0).labelDisplay().text(), "Option 0");
}

TEST(StyledIconItemRendererColorTest, ColourValues) {
  using platform::Value;
  const struct {
    Value value;
    // No value means that the text is not a colour, which must stay distinct from 0, a valid
    // black. Names match whatever their case, as "White" shows, and one bad hex digit rejects the
    // whole text.
    std::optional<std::uint32_t> rgb;
  } cases[] = {{0x4786C5, 0x4786C5}, {"#00ff00", 0x00FF00}, {"0x123456", 0x123456}, {"White", 0xFFFFFF},
               {"navy", 0x000080},   {"nocolour", std::nullopt}, {"#12zz", std::nullopt}, {Value(), std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.toText());
    EXPECT_EQ(StyledIconItemRenderer::colorOf(c.value), c.rgb);
  }
}

}  // namespace
