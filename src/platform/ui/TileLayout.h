#pragma once
// Cells of one size in rows that wrap at a width: the cell is as wide and as
// high as the largest of the cells laid out; columns = (width + gap) / (cell
// width + gap), rounded down, at least 1 and at most the number of cells (every
// cell in one row when the cells have no width yet); cell i sits at column
// i mod columns, row i div columns.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/ui/Component.h"

namespace platform {

class TileLayout {
 public:
  // cells: the components that take a cell, in order; gap: between cells.
  TileLayout(double width, std::vector<Component*> cells, double gap = 0);

  // The tiles of a container: those of candidates (pointers to components)
  // that are shown and included in layout, wrapped at the container's own
  // width when it is given one (explicit or by a layout), else at its parent's.
  template <typename Range>
  static TileLayout of(const Component& container, const Range& candidates, double gap = 0);

  const std::vector<Component*>& cells() const { return cells_; }
  std::size_t columns() const { return columns_; }
  std::size_t column(std::size_t i) const { return i % columns_; }
  std::size_t row(std::size_t i) const { return i / columns_; }
  // Moves each cell to its place.
  void place() const;
  // The height of the rows, gaps between them included.
  double height() const;

 private:
  static double wrapWidth(const Component& container);

  std::vector<Component*> cells_;
  double gap_;
  double cellWidth_ = 0;
  double cellHeight_ = 0;
  std::size_t columns_ = 1;
};

template <typename Range>
TileLayout TileLayout::of(const Component& container, const Range& candidates, double gap) {
  std::vector<Component*> cells;
  for (const auto& c : candidates)
    if (c->isShown() && c->includeInLayout()) cells.push_back(&*c);
  return TileLayout(wrapWidth(container), std::move(cells), gap);
}

}  // namespace platform
