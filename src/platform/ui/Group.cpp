#include "platform/ui/Group.h"

#include <algorithm>

namespace platform {
namespace {

// Along the layout's direction the shown children's sizes add up (with the
// gaps between them); across it the largest counts.
double measure(const std::vector<std::unique_ptr<Component>>& children, bool along, double gap, bool heights) {
  double total = 0;
  int counted = 0;
  for (auto& c : children) {
    if (!c->isShown() || !c->includeInLayout()) continue;
    double size = heights ? c->height() : c->width();
    if (along) {
      total += size;
      ++counted;
    } else {
      total = std::max(total, size);
    }
  }
  return counted > 1 ? total + gap * (counted - 1) : total;
}

}  // namespace

double Group::measuredHeight() const {
  if (layout_ == Layout::Tile) return tiles().height();
  return measure(children(), layout_ != Layout::Horizontal, gap_, true);
}

double Group::measuredWidth() const { return measure(children(), layout_ == Layout::Horizontal, gap_, false); }

TileLayout Group::tiles() const { return TileLayout::of(*this, children(), gap_); }

void Group::updateDisplayList(double, double) {
  if (layout_ == Layout::Tile) tiles().place();
}

}  // namespace platform
