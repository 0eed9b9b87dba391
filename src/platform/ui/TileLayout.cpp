#include "platform/ui/TileLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Component.h"

namespace platform {

TileLayout::TileLayout(double width, const std::vector<Component*>& cells, double gap) : gap_(std::max(0.0, gap)) {
  for (const Component* c : cells) {
    cellWidth_ = std::max(cellWidth_, c->width());
    cellHeight_ = std::max(cellHeight_, c->height());
  }
  if (width <= 0 || cells.empty()) return;
  if (cellWidth_ + gap_ <= 0) {
    columns_ = cells.size();
    return;
  }
  // The last cell of a row needs no gap after it.
  double fit = std::floor((width + gap_) / (cellWidth_ + gap_));
  columns_ = fit < 1 ? 1 : fit >= static_cast<double>(cells.size()) ? cells.size() : static_cast<std::size_t>(fit);
}

double TileLayout::wrapWidth(const Component& container) {
  if (container.hasGivenWidth() || !container.parent()) return container.width();
  return container.parent()->width();
}

void TileLayout::place(const std::vector<Component*>& cells) const {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i]->setX(xOf(i));
    cells[i]->setY(yOf(i));
  }
}

double TileLayout::heightOf(std::size_t count) const {
  std::size_t r = rows(count);
  return r == 0 ? 0 : static_cast<double>(r) * cellHeight_ + static_cast<double>(r - 1) * gap_;
}

}  // namespace platform
