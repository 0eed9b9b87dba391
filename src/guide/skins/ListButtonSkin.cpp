/*
 * Lays black over the whole button: opacity 0 up, 0.5 down, and the base 0.2 when disabled, which
 * names no change.
 */
#include "guide/skins/ListButtonSkin.h"

namespace guide {

ListButtonSkin::ListButtonSkin()
    : LayeredButtonSkin({{"fill", Layer::Kind::Fill, 0x000000, 0.2, whole}},
                        {{"fill", {}, 0.0}}, {{"fill", {}, 0.5}}, {}) {}

}  // namespace guide
