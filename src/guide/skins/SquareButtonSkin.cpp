/*
 * Gives LayeredButtonSkin a fill below a label and one look shared by up and down.
 */
#include "guide/skins/SquareButtonSkin.h"

namespace guide {

namespace {

LayeredButtonSkin::Box labelBox(double w, double h) {
  // Insets the label 4 at each side and centres its height: a 40 by 30 skin gives x 4, y 8, 32
  // wide, 14 high.
  return {4, (h - LayeredButtonSkin::LABEL_SIZE) / 2, w - 8, LayeredButtonSkin::LABEL_SIZE};
}

const std::vector<LayeredButtonSkin::Look> kBlue = {{"fill", 0x3B6ED1, {}}, {"label", 0xFFFFFF, {}}};

}  // namespace

SquareButtonSkin::SquareButtonSkin()
    : LayeredButtonSkin({{"fill", Layer::Kind::Fill, 0x999999, 1, whole},
                         {"label", Layer::Kind::Label, 0x333333, 1, labelBox}},
                        kBlue, kBlue, {}, 0.5) {
  setHostMinimumSize(MIN_WIDTH, MIN_HEIGHT);
}

}  // namespace guide
