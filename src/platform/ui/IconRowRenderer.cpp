/*
 * Fills a row's labels and icon from its record in setData(), then draws the background and places
 * the label and icon at each layout pass. The constructor adds the children and keeps plain
 * pointers to them, so they must stay in the row while it is in use.
 */
#include "platform/ui/IconRowRenderer.h"

#include <cmath>

namespace platform {

IconRowRenderer::IconRowRenderer(std::string id) : RowRenderer(std::move(id)) {
  setLayout(Layout::Absolute);
  label_ = &add<Label>("labelDisplay");
  message_ = &add<Label>("messageDisplay");
  icon_ = &add<Image>("iconDisplay");
}

void IconRowRenderer::setData(RecordPtr data) {
  RowRenderer::setData(data);
  // The label and icon functions are also called for a null record and must cope with one.
  if (labelFunction_) label_->setText(labelFunction_(data));
  else label_->setText(data ? data->get(labelField_).toText() : std::string());
  message_->setText(data && !messageField_.empty() ? data->get(messageField_).toText() : std::string());
  std::string icon = iconFunction_ ? iconFunction_(data) : std::string();
  if (icon != icon_->source()) icon_->setSource(icon);
}

void IconRowRenderer::updateDisplayList(double width, double height) {
  graphics().clear();
  drawBackground(width, height);
  layoutContents(width, height);
}

double IconRowRenderer::styleNumber(const std::string& name, double fallback) const {
  return getStyle(name).toNumber().value_or(fallback);
}

void IconRowRenderer::drawBackground(double width, double height) {
  Value color = selected() || caret() ? getStyle("selectionColor") : Value();
  auto rgb = color.toNumber();
  // Without a numeric selection colour the rectangle is still recorded, with alpha 0. A row under
  // the caret is filled like a selected one.
  graphics().beginFill(rgb ? static_cast<std::uint32_t>(*rgb) : 0, rgb ? styleNumber("backgroundAlpha", 1) : 0);
  graphics().drawRect(0, 0, width, height);
  graphics().endFill();
}

void IconRowRenderer::layoutContents(double width, double height) {
  double pl = styleNumber("paddingLeft"), pr = styleNumber("paddingRight");
  double pt = styleNumber("paddingTop"), pb = styleNumber("paddingBottom");
  double content = height - pt - pb;
  // Stays 0 without an icon, which leaves the label the full width between the paddings.
  double iconW = 0;
  if (hasIcon()) {
    iconW = std::isnan(iconWidth_) ? icon_->measuredWidth() : iconWidth_;
    double iconH = std::isnan(iconHeight_) ? icon_->measuredHeight() : iconHeight_;
    if (iconW > 0) icon_->setWidth(iconW);
    if (iconH > 0) icon_->setHeight(iconH);
    // With width 320, paddings of 10 and an icon 32 wide, x is 278 and the label below gets 268.
    icon_->setX(width - pr - iconW);
    // Rounds to whole units, halves upwards: an offset of 14.5 becomes 15.
    icon_->setY(pt + std::floor((content - iconH) / 2 + 0.5));
  }
  double labelH = label_->measuredHeight();
  label_->setX(pl);
  label_->setY(pt + std::floor((content - labelH) / 2 + 0.5));
  if (width - pl - pr - iconW > 0) label_->setWidth(width - pl - pr - iconW);
}

}  // namespace platform
