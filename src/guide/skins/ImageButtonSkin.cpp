/*
 * The overlay comes after the icon because later layers paint over earlier ones.
 */
#include "guide/skins/ImageButtonSkin.h"

namespace guide {

ImageButtonSkin::ImageButtonSkin()
    : LayeredButtonSkin({{"icon", Layer::Kind::Icon, 0, 1, whole},
                         {"pressOverlay", Layer::Kind::Fill, 0x000000, 0, whole}},
                        {}, {{"pressOverlay", {}, 0.5}}, {{"icon", {}, 0.5}}) {}

}  // namespace guide
