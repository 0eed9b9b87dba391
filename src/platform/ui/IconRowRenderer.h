#pragma once
// A row drawn in code: a label taken from a named key of the row's record (or
// a label function), an optional second line, and an icon chosen by an icon
// function (it returns a picture source; empty for none), sized by iconWidth
// and iconHeight (NaN: the picture's own size). The icon function is called
// each time the row is given a record. A layout pass clears the row's
// graphics, then runs drawBackground(w, h) and layoutContents(w, h).
//
// Styles read: "paddingLeft/Right/Top/Bottom" (default 0), "verticalGap",
// "verticalAlign", "backgroundAlpha", "selectionColor", "downColor",
// "alternatingItemColors". The default background is a solid fill of the
// selection colour on a selected row, else transparent.
#include <cmath>
#include <functional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RowRenderer.h"

namespace platform {

class IconRowRenderer : public RowRenderer {
 public:
  using LabelFunction = std::function<std::string(const RecordPtr&)>;
  using IconFunction = std::function<std::string(const RecordPtr&)>;

  explicit IconRowRenderer(std::string id = "");

  void setLabelField(std::string key) { labelField_ = std::move(key); }
  const std::string& labelField() const { return labelField_; }
  void setLabelFunction(LabelFunction fn) { labelFunction_ = std::move(fn); }
  void setMessageField(std::string key) { messageField_ = std::move(key); }
  void setIconFunction(IconFunction fn) { iconFunction_ = std::move(fn); }
  double iconWidth() const { return iconWidth_; }
  double iconHeight() const { return iconHeight_; }
  void setIconWidth(double w) { iconWidth_ = w; }
  void setIconHeight(double h) { iconHeight_ = h; }

  Label& labelDisplay() { return *label_; }
  Label& messageDisplay() { return *message_; }
  Image& iconDisplay() { return *icon_; }
  const Label& labelDisplay() const { return *label_; }
  const Image& iconDisplay() const { return *icon_; }
  bool hasIcon() const { return !icon_->source().empty(); }

  void setData(RecordPtr data) override;
  void updateDisplayList(double width, double height) override;

 protected:
  virtual void drawBackground(double width, double height);
  // Base: sizes the label (its measured size, the row's width less the
  // paddings and the icon) and the icon, and places them at the paddings,
  // centred vertically, the icon at the right.
  virtual void layoutContents(double width, double height);
  double styleNumber(const std::string& name, double fallback = 0) const;

 private:
  std::string labelField_ = "label";
  LabelFunction labelFunction_;
  std::string messageField_;
  IconFunction iconFunction_;
  double iconWidth_ = std::nan("");
  double iconHeight_ = std::nan("");
  Label* label_;
  Label* message_;
  Image* icon_;
};

}  // namespace platform
