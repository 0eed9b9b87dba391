/*
 * Describes the button as four layers and leaves states and painting to LayeredButtonSkin.
 */
#include "guide/skins/FilterButtonSkin.h"

namespace guide {

namespace {

// Rule and overlay share the height without overlapping: at height 40 the overlay covers 0 to 39
// and the rule the last pixel.
LayeredButtonSkin::Box ruleBox(double w, double h) { return {0, h - 1, w, 1}; }
LayeredButtonSkin::Box overlayBox(double w, double h) { return {0, 0, w, h - 1}; }
LayeredButtonSkin::Box labelBox(double w, double h) {
  return {10, (h - LayeredButtonSkin::LABEL_SIZE) / 2, w - 20, LayeredButtonSkin::LABEL_SIZE};
}

}  // namespace

// The overlay's alpha of 0 hides it until the down look raises it to 0.3.
FilterButtonSkin::FilterButtonSkin()
    : LayeredButtonSkin({{"background", Layer::Kind::Fill, 0xFFFFFF, 1, whole},
                         {"rule", Layer::Kind::Fill, 0xD8D8D8, 1, ruleBox},
                         {"pressOverlay", Layer::Kind::Fill, 0x4588C5, 0, overlayBox},
                         {"label", Layer::Kind::Label, 0x333333, 1, labelBox}},
                        {}, {{"pressOverlay", {}, 0.3}}, {{"background", {}, 0.5}, {"label", {}, 0.5}}) {}

}  // namespace guide
