#pragma once
// A container that lays its children out vertically (the default), side by
// side, in tiles, or leaves them where they are placed. Tiles wrap at the
// group's width (see TileLayout) and are placed at each layout pass. The text
// view prints a horizontal group's children on one line, and each row of tiles
// on one line.
#include "platform/ui/Component.h"
#include "platform/ui/TileLayout.h"

namespace platform {

class Group : public Component {
 public:
  enum class Layout { Vertical, Horizontal, Tile, Absolute };

  explicit Group(std::string id = "", Layout layout = Layout::Vertical) : Component(std::move(id)), layout_(layout) {}

  Layout layout() const { return layout_; }
  void setLayout(Layout layout) { layout_ = layout; }
  double gap() const { return gap_; }
  void setGap(double gap) { gap_ = gap; }

  // Sum (vertical) or maximum (horizontal) of the shown children's heights;
  // for tiles, the rows' heights. The width: the widest child for vertical
  // and tile layouts, their sum side by side.
  double measuredHeight() const override;
  double measuredWidth() const override;

  // The tiles of the shown children that take part in the layout.
  TileLayout tiles() const;
  void updateDisplayList(double width, double height) override;

 private:
  Layout layout_;
  double gap_ = 0;
};

}  // namespace platform
