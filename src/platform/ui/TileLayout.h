#pragma once
// Cells of one size in rows that wrap at a width: the cell is as wide and as
// high as the largest of the cells laid out; columns = width / (cell width +
// gap), at least 1 (every cell in one row when the cells have no width yet);
// cell i sits at column i mod columns, row i div columns. A container wraps
// its tiles at its own width when it is given one (explicit or by a layout),
// else at its parent's.
#include <cstddef>
#include <vector>

namespace platform {

class Component;

class TileLayout {
 public:
  // cells: the components that take a cell, in order; gap: between cells.
  TileLayout(double width, const std::vector<Component*>& cells, double gap = 0);

  // The width at which container wraps its tiles.
  static double wrapWidth(const Component& container);

  std::size_t columns() const { return columns_; }
  std::size_t column(std::size_t i) const { return i % columns_; }
  std::size_t row(std::size_t i) const { return i / columns_; }
  std::size_t rows(std::size_t count) const { return (count + columns_ - 1) / columns_; }
  double cellWidth() const { return cellWidth_; }
  double cellHeight() const { return cellHeight_; }
  double xOf(std::size_t i) const { return static_cast<double>(column(i)) * (cellWidth_ + gap_); }
  double yOf(std::size_t i) const { return static_cast<double>(row(i)) * (cellHeight_ + gap_); }
  // Moves each cell to its place (the cells the layout was made from).
  void place(const std::vector<Component*>& cells) const;
  // The height of count cells, gaps between rows included.
  double heightOf(std::size_t count) const;

 private:
  double gap_;
  double cellWidth_ = 0;
  double cellHeight_ = 0;
  std::size_t columns_ = 1;
};

}  // namespace platform
