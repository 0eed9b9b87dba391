#pragma once
// The row of the app's short choice lists: a label at the left and one of two
// pictures at the right. With the style borderStyle "rounded" the rows of a
// list draw as one grouped block: cornerRadius on the first row's top corners
// and the last row's bottom corners, one shared divider between neighbours
// (an outline of borderWeight in borderColor). Other styles read:
// backgroundAlpha, downColor (pressed row, drawn as a gradient to 80 % of it),
// selectionColor (selected or caret row), alternatingItemColors (a colour or a
// list of colours, names allowed, taken in turn by row index), the four
// paddings, verticalAlign ("top", "bottom", else middle) and verticalGap.
//
// iconHandler chooses the picture by the row's selection in its list, not by
// the item. Subclasses set the label key, the icon function and the styles.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/IconRowRenderer.h"

namespace guide {

class StyledIconItemRenderer : public platform::IconRowRenderer {
 public:
  static inline const std::string SELECTED_IMAGE = "assets/icons/checkOn.png";
  static inline const std::string UNSELECTED_IMAGE = "assets/icons/checkOff.png";

  StyledIconItemRenderer();

  const std::string& selectedImage() const { return selectedImage_; }
  const std::string& unselectedImage() const { return unselectedImage_; }
  void setSelectedImage(std::string source) { selectedImage_ = std::move(source); }
  void setUnselectedImage(std::string source) { unselectedImage_ = std::move(source); }

  // selectedImage when this row is the selected row of its list, else
  // unselectedImage; the item is not read.
  std::string iconHandler(const platform::RecordPtr& item) const;

  // A colour style value: a number 0xRRGGBB, a text "#RRGGBB" or "0xRRGGBB",
  // or a colour name ("white", "navy", ...); nothing otherwise.
  static std::optional<std::uint32_t> colorOf(const platform::Value& value);

 protected:
  void drawBackground(double width, double height) override;
  void layoutContents(double width, double height) override;

  // What the app's three choice lists share: the label from labelField,
  // iconHandler as the icon function, white selection, the rounded block with
  // radius 10, and the layout's border, paddings and icon size.
  void useGroupedListStyle(std::string labelField);

 private:
  std::optional<std::uint32_t> fillColor() const;

  std::string selectedImage_ = SELECTED_IMAGE;
  std::string unselectedImage_ = UNSELECTED_IMAGE;
};

}  // namespace guide
