#pragma once
// A list of records drawn by reused row renderers. The data provider is a
// RecordList held elsewhere (a model's collection, a screen's own list): the
// list observes it and gives its renderers the rows again on every change
// (a Reset also clears the selection). With visibleRowCount 0 (the default)
// every row has a renderer; with n > 0 only n renderers exist, showing the rows
// from firstVisibleRow, and scrolling hands them other rows.
//
// Rows stand one under another; in the tile layout the renderers are cells
// that wrap at the list's width (see TileLayout), each keeping its own size,
// placed at each layout pass, and the text view prints each row of cells on
// one line.
//
// tapRow(i) acts as the visitor's tap: it selects row i, dispatches
// IndexChangeEvent CHANGE when the selection moved, then CLICK (always).
#include <functional>
#include <memory>
#include <vector>

#include "platform/data/BindableList.h"
#include "platform/ui/Component.h"
#include "platform/ui/RowRenderer.h"
#include "platform/ui/TileLayout.h"

namespace platform {

class List : public Component {
 public:
  static inline const std::string CHANGE = "change";
  enum class Layout { Vertical, Tile };
  using RendererFactory = std::function<std::unique_ptr<RowRenderer>()>;

  explicit List(std::string id = "");
  ~List() override;

  // Non-owning: the list must not outlive it. The shared form keeps it alive.
  void setDataProvider(RecordList* list);
  void setDataProvider(std::shared_ptr<RecordList> list);
  RecordList* dataProvider() const { return provider_; }
  std::size_t rowCount() const { return provider_ ? provider_->size() : 0; }
  RecordPtr itemAt(std::size_t i) const;

  void setItemRenderer(RendererFactory factory);

  Layout layout() const { return layout_; }
  void setLayout(Layout layout);
  // The tiles of the shown renderers that take part in the layout.
  TileLayout tiles() const;
  void updateDisplayList(double width, double height) override;

  int selectedIndex() const { return selectedIndex_; }
  // Programmatic: no notice.
  void setSelectedIndex(int i);
  RecordPtr selectedItem() const;
  int caretIndex() const { return caretIndex_; }

  // false (nothing happens) for a row that does not exist or a list that is
  // disabled or not shown. Scrolls the row into view first.
  bool tapRow(std::size_t i);

  void setVisibleRowCount(std::size_t n);
  std::size_t visibleRowCount() const { return visibleRowCount_; }
  // At most this many rows have renderers at a time when no visible row count
  // is set: a list of many thousand rows shows a window that scrolls to a row
  // when it is tapped, instead of building a renderer for every row.
  static constexpr std::size_t MAX_RENDERED_ROWS = 200;
  std::size_t firstVisibleRow() const { return firstVisible_; }
  void scrollToRow(std::size_t i);
  // The renderers, in row order from firstVisibleRow (each shows one row).
  const std::vector<RowRenderer*>& renderers() const { return renderers_; }
  // The renderer showing row i, or nullptr when the row is not in view.
  RowRenderer* rendererFor(std::size_t i) const;
  // How many renderers the factory has made so far.
  std::size_t renderersMade() const { return made_; }

  // For list skins: scroll policies ("on", "off", "auto") and positions.
  const std::string& horizontalScrollPolicy() const { return hPolicy_; }
  const std::string& verticalScrollPolicy() const { return vPolicy_; }
  void setHorizontalScrollPolicy(std::string p) { hPolicy_ = std::move(p); invalidateDisplayList(); }
  void setVerticalScrollPolicy(std::string p) { vPolicy_ = std::move(p); invalidateDisplayList(); }
  double horizontalScrollPosition() const { return hScroll_; }
  double verticalScrollPosition() const { return vScroll_; }
  void setHorizontalScrollPosition(double p) { hScroll_ = p; invalidateDisplayList(); }
  void setVerticalScrollPosition(double p) { vScroll_ = p; invalidateDisplayList(); }

  bool isTappable() const override { return false; }

 private:
  void rebuild();
  void giveRows();
  void providerChanged(const ListChange& change);

  Layout layout_ = Layout::Vertical;
  RecordList* provider_ = nullptr;
  std::shared_ptr<RecordList> ownedProvider_;
  Subscription providerSub_;
  RendererFactory factory_;
  std::vector<RowRenderer*> renderers_;
  std::size_t made_ = 0;
  int selectedIndex_ = -1;
  int caretIndex_ = -1;
  std::size_t window() const;
  std::size_t visibleRowCount_ = 0;
  std::size_t firstVisible_ = 0;
  std::string hPolicy_ = "auto";
  std::string vPolicy_ = "auto";
  double hScroll_ = 0;
  double vScroll_ = 0;
};

}  // namespace platform
