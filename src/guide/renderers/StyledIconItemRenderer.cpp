/*
 * Paints and lays out a choice row from its styles and its state in the list. drawBackground asks
 * fillColor for the colour, which goes through colorOf so that numbers, hex texts and names are
 * all accepted, and then draws either the grouped outline or a flat row with thin edge lines.
 * layoutContents runs the base layout first and then moves the icon and label. useGroupedListStyle
 * sets the styles these methods read and connects iconHandler as the source of the picture.
 */
#include "guide/renderers/StyledIconItemRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/ui/List.h"

namespace guide {

namespace {

struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// Names must be lower case here, because colorOf lowers only the text it is given.
constexpr std::array<NamedColor, 18> kNamedColors{{
    {"black", 0x000000}, {"blue", 0x0000FF},   {"green", 0x008000},  {"gray", 0x808080},    {"silver", 0xC0C0C0},
    {"lime", 0x00FF00},  {"olive", 0x808000},  {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},  {"maroon", 0x800000},
    {"navy", 0x000080},  {"red", 0xFF0000},    {"purple", 0x800080}, {"teal", 0x008080},    {"fuchsia", 0xFF00FF},
    {"aqua", 0x00FFFF},  {"magenta", 0xFF00FF}, {"cyan", 0x00FFFF},
}};

// Each channel is scaled on its own and cut to a whole number, so 0x80 (128) gives 102.4 and
// becomes 0x66.
std::uint32_t darken(std::uint32_t rgb) {
  auto channel = [rgb](int shift) { return static_cast<std::uint32_t>(((rgb >> shift) & 0xFF) * 0.8) << shift; };
  return channel(16) | channel(8) | channel(0);
}

// Halves go up for negative values too: -2.5 gives -2, where std::round would give -3. Offsets are
// negative when the contents are higher than the row.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Layout values of the grouped choice lists.
constexpr double kBackgroundAlpha = 1;
constexpr double kBorderWeight = 1;
constexpr int kBorderColor = 0xB8B8B8;
constexpr double kPaddingSide = 10;
constexpr double kPaddingTopBottom = 6;
constexpr double kIconSize = 24;

}  // namespace

StyledIconItemRenderer::StyledIconItemRenderer() = default;

std::string StyledIconItemRenderer::iconHandler(const platform::RecordPtr&) const {
  return selected() ? selectedImage_ : unselectedImage_;
}

std::optional<std::uint32_t> StyledIconItemRenderer::colorOf(const platform::Value& value) {
  if (value.isNumber()) return static_cast<std::uint32_t>(value.asReal()) & 0xFFFFFF;
  if (!value.isText()) return std::nullopt;
  std::string_view text = value.asText();
  std::string_view digits;
  if (text.starts_with('#')) digits = text.substr(1);
  else if (text.starts_with("0x") || text.starts_with("0X")) digits = text.substr(2);
  // A text with a hex prefix and digits must parse to its end, so "#12G" gives nothing and is not
  // tried as a name. Of eight digits the low six count: "#FF4786C5" gives 0x4786C5.
  if (!digits.empty()) {
    std::uint32_t rgb = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), rgb, 16);
    if (ec == std::errc() && end == digits.data() + digits.size()) return rgb & 0xFFFFFF;
    return std::nullopt;
  }
  // The four-iterator std::equal also compares lengths, so a mere beginning of a name does not
  // match.
  for (const NamedColor& named : kNamedColors)
    if (std::equal(text.begin(), text.end(), named.name.begin(), named.name.end(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
      return named.rgb;
  return std::nullopt;
}

// Pressed comes before selected or caret, and those before the alternating colours. A pressed row
// without a usable downColor falls through to the later choices, but a selected or caret row
// without a usable selectionColor gets no colour at all.
std::optional<std::uint32_t> StyledIconItemRenderer::fillColor() const {
  if (pressed()) {
    if (auto down = colorOf(getStyle("downColor"))) return down;
  }
  if (selected() || caret()) return colorOf(getStyle("selectionColor"));
  platform::Value colors = getStyle("alternatingItemColors");
  if (colors.isList()) {
    const platform::ValueList& list = *colors.asList();
    if (list.empty()) return std::nullopt;
    // A negative index counts as row 0, and the modulo repeats the list: with two colours, row 3
    // takes the second one. The empty list is handled above, as a modulo by zero is undefined.
    auto index = static_cast<std::size_t>(std::max(0, itemIndex())) % list.size();
    return colorOf(list[index]);
  }
  return colorOf(colors);
}

void StyledIconItemRenderer::drawBackground(double width, double height) {
  auto& g = graphics();
  const int index = itemIndex();
  const bool last = list() && list()->rowCount() > 0 && index == static_cast<int>(list()->rowCount()) - 1;
  const bool grouped = getStyle("borderStyle").toText() == "rounded";
  const double radius = grouped ? styleNumber("cornerRadius") : 0;
  // A single row is both first and last and so gets all four corners rounded.
  const double top = index == 0 ? radius : 0;
  const double bottom = last ? radius : 0;
  const double alpha = styleNumber("backgroundAlpha");
  const std::optional<std::uint32_t> color = fillColor();

  if (pressed()) {
    std::uint32_t from = color.value_or(0);
    g.beginGradientFill({from, darken(from)}, {alpha, alpha}, 90);
  } else {
    // Without a colour the shape is still drawn, but with a fill of alpha 0.
    g.beginFill(color.value_or(0), color ? alpha : 0);
  }

  if (grouped) {
    const double weight = styleNumber("borderWeight");
    g.lineStyle(weight, colorOf(getStyle("borderColor")).value_or(0));
    // The height is not reduced by the weight, so the bottom edge falls on the next row's top
    // edge: with height 40 and weight 1 the edges lie at 0.5 and 40.5, and 40.5 is the neighbour's
    // 0.5. That overlap makes the single divider.
    g.drawRoundRectComplex(weight / 2, weight / 2, width - weight, height, top, top, bottom, bottom);
    g.endFill();
    return;
  }
  g.drawRect(0, 0, width, height);
  g.endFill();

  auto line = [&g, width](double y, std::uint32_t rgb) {
    g.beginFill(rgb, 0.3);
    g.drawRect(0, y, width, 1);
    g.endFill();
  };
  if (!pressed()) line(0, 0xFFFFFF);
  // Between neighbours the dark line ends one row and the next row's light line follows it. The
  // last row has no neighbour, so it draws both lines just below itself.
  line(last ? height : height - 1, 0x000000);
  if (last) line(height + 1, 0xFFFFFF);
}

// The base layout must run first, since the positions set here replace its own. The factor f
// shares out the free height: at height 40 with vertical paddings of 6, a 24 px icon in the middle
// gets 0.5 * (28 - 24) + 6 = 8 as its y.
void StyledIconItemRenderer::layoutContents(double width, double height) {
  IconRowRenderer::layoutContents(width, height);
  const double paddingLeft = styleNumber("paddingLeft");
  const double paddingRight = styleNumber("paddingRight");
  const double paddingTop = styleNumber("paddingTop");
  const double content = height - paddingTop - styleNumber("paddingBottom");
  const std::string align = getStyle("verticalAlign").toText();
  const double f = align == "top" ? 0 : align == "bottom" ? 1 : 0.5;

  if (hasIcon()) {
    platform::Image& icon = iconDisplay();
    // NaN stands for a size that was not set; the picture's measured size is used then.
    const double iconW = std::isnan(iconWidth()) ? icon.measuredWidth() : iconWidth();
    const double iconH = std::isnan(iconHeight()) ? icon.measuredHeight() : iconHeight();
    icon.setWidth(iconW);
    icon.setHeight(iconH);
    icon.setX(width - paddingLeft - paddingRight - iconW);
    icon.setY(roundHalfUp(f * (content - iconH)) + paddingTop);
  }

  platform::Label& label = labelDisplay();
  const platform::Label& message = messageDisplay();
  const bool hasLabel = !label.text().empty();
  const bool hasMessage = !message.text().empty();
  if (!hasLabel) return;
  // The message and the gap count towards the block, so a label with a message below it starts
  // higher than one alone.
  const double block = label.measuredHeight() + (hasMessage ? message.measuredHeight() : 0) +
                       (hasMessage ? styleNumber("verticalGap") : 0);
  label.setX(paddingLeft);
  label.setY(roundHalfUp(f * (content - block)) + paddingTop);
}

void StyledIconItemRenderer::useGroupedListStyle(std::string labelField) {
  setLabelField(std::move(labelField));
  // The lambda holds `this` and reads the picture names when it is called, so a later
  // setSelectedImage or setUnselectedImage is used from the next call on.
  setIconFunction([this](const platform::RecordPtr& item) { return iconHandler(item); });
  setStyle("selectionColor", 0xFFFFFF);
  setStyle("borderStyle", "rounded");
  setStyle("cornerRadius", 10);
  setStyle("backgroundAlpha", kBackgroundAlpha);
  setStyle("borderWeight", kBorderWeight);
  setStyle("borderColor", kBorderColor);
  setStyle("paddingLeft", kPaddingSide);
  setStyle("paddingRight", kPaddingSide);
  setStyle("paddingTop", kPaddingTopBottom);
  setStyle("paddingBottom", kPaddingTopBottom);
  setIconWidth(kIconSize);
  setIconHeight(kIconSize);
}

}  // namespace guide
