/*
 * Draws a button from a list of layers. Each state's callback has apply rebuild current_ from
 * base_ plus that state's looks, and updateDisplayList paints current_ in order, so later layers
 * cover earlier ones. apply only changes values; stateChanged asks for the redraw.
 */
#include "guide/skins/LayeredButtonSkin.h"

#include <utility>

#include "platform/ui/Button.h"

namespace guide {

// current_ copies the member base_, not the moved-from parameter, so base_ must stay declared
// before current_.
LayeredButtonSkin::LayeredButtonSkin(std::vector<Layer> base, std::vector<Look> up, std::vector<Look> down,
                                     std::vector<Look> disabled, double disabledSkinAlpha)
    : base_(std::move(base)), current_(base_) {
  addState("up", [this, up = std::move(up)] { apply(up, 1); });
  addState("over", [this] { apply({}, 1); });
  addState("down", [this, down = std::move(down)] { apply(down, 1); });
  addState("disabled", [this, disabled = std::move(disabled), disabledSkinAlpha] { apply(disabled, disabledSkinAlpha); });
}

void LayeredButtonSkin::setHostMinimumSize(double width, double height) {
  minWidth_ = width;
  minHeight_ = height;
}

void LayeredButtonSkin::attached() {
  // When only one side was set, the other is passed on as 0.
  if (minWidth_ > 0 || minHeight_ > 0) hostComponent()->setMinimumSize(minWidth_, minHeight_);
}

// Looks match by layer name: one that fits no layer does nothing, and of two that set the same
// value the later wins.
void LayeredButtonSkin::apply(const std::vector<Look>& looks, double skinAlpha) {
  current_ = base_;
  for (const Look& look : looks)
    for (Layer& layer : current_) {
      if (layer.name != look.layer) continue;
      if (look.color) layer.color = *look.color;
      if (look.alpha) layer.alpha = *look.alpha;
    }
  // Set for every state, so leaving "disabled" brings the opacity back to 1.
  setAlpha(skinAlpha);
}

void LayeredButtonSkin::stateChanged(const std::string&, const std::string&) { invalidateDisplayList(); }

void LayeredButtonSkin::updateDisplayList(double width, double height) {
  // Null when the host is not a Button; fills are still drawn then, icon and label are skipped.
  const auto* button = dynamic_cast<const platform::Button*>(hostComponent());
  auto& g = graphics();
  g.clear();
  for (const Layer& layer : current_) {
    const Box box = layer.place(width, height);
    switch (layer.kind) {
      case Layer::Kind::Fill:
        g.beginFill(layer.color, layer.alpha);
        if (layer.cornerRadius > 0) g.drawRoundRect(box.x, box.y, box.w, box.h, layer.cornerRadius);
        else g.drawRect(box.x, box.y, box.w, box.h);
        g.endFill();
        break;
      case Layer::Kind::Icon:
        if (button && !button->icon().empty()) g.drawImage(button->icon(), box.x, box.y, box.w, box.h, layer.alpha);
        break;
      case Layer::Kind::Label:
        if (button && !button->label().empty())
          g.drawText(box.x, box.y, button->label(), layer.color, LABEL_SIZE, layer.alpha);
        break;
    }
  }
}

}  // namespace guide
