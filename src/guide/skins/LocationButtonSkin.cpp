/*
 * Stacks background, icon, label and press overlay in that order, so the overlay also darkens the
 * icon and label. Its base opacity of 0 hides it until "down" raises it to 0.3.
 */
#include "guide/skins/LocationButtonSkin.h"

namespace guide {

namespace {

LayeredButtonSkin::Box iconBox(double, double h) { return {8, (h - 24) / 2, 24, 24}; }
LayeredButtonSkin::Box labelBox(double w, double h) {
  // The left 40 is 8 of margin, the 24 wide icon and 8 of gap; w - 48 leaves 8 at the right.
  return {40, (h - LayeredButtonSkin::LABEL_SIZE) / 2, w - 48, LayeredButtonSkin::LABEL_SIZE};
}

}  // namespace

LocationButtonSkin::LocationButtonSkin()
    : LayeredButtonSkin({{"background", Layer::Kind::Fill, 0xFFFFFF, 0.9, whole, 6},
                         {"icon", Layer::Kind::Icon, 0, 1, iconBox},
                         {"label", Layer::Kind::Label, 0x333333, 1, labelBox},
                         {"pressOverlay", Layer::Kind::Fill, 0x000000, 0, whole, 6}},
                        {}, {{"pressOverlay", {}, 0.3}},
                        {{"background", {}, 0.5}, {"icon", {}, 0.5}, {"label", {}, 0.5}}) {}

}  // namespace guide
