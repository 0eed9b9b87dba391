/*
 * Measures the largest cell once, in the constructor, and derives the column count from it;
 * place() and height() reuse those numbers. A cell resized afterwards therefore needs a new
 * TileLayout.
 */
#include "platform/ui/TileLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

TileLayout::TileLayout(double width, std::vector<Component*> cells, double gap)
    : cells_(std::move(cells)), gap_(std::max(0.0, gap)) {
  for (const Component* c : cells_) {
    cellWidth_ = std::max(cellWidth_, c->width());
    cellHeight_ = std::max(cellHeight_, c->height());
  }
  // Without a usable width columns_ stays 1, so the cells stack and the divisions by columns_ stay
  // valid.
  if (width <= 0 || cells_.empty()) return;
  if (cellWidth_ + gap_ <= 0) {
    columns_ = cells_.size();
    return;
  }
  // The last cell of a row needs no gap after it.
  double fit = std::floor((width + gap_) / (cellWidth_ + gap_));
  // Width 100, gap 10 and five cells 30 wide give 110 / 40 = 2.75, so 2 columns. The upper bound
  // is compared as a double, before the cast.
  columns_ = fit < 1 ? 1 : fit >= static_cast<double>(cells_.size()) ? cells_.size() : static_cast<std::size_t>(fit);
}

double TileLayout::wrapWidth(const Component& container) {
  if (container.hasGivenWidth() || !container.parent()) return container.width();
  return container.parent()->width();
}

void TileLayout::place() const {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i]->setX(static_cast<double>(column(i)) * (cellWidth_ + gap_));
    cells_[i]->setY(static_cast<double>(row(i)) * (cellHeight_ + gap_));
  }
}

double TileLayout::height() const {
  // Rounds up: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows. No cells give 0 rows, which must
  // not reach the unsigned rows - 1.
  std::size_t rows = (cells_.size() + columns_ - 1) / columns_;
  return rows == 0 ? 0 : static_cast<double>(rows) * cellHeight_ + static_cast<double>(rows - 1) * gap_;
}

}  // namespace platform
