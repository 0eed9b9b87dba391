#pragma once
// Draws one row of a List. Renderers are reused: the list gives a renderer
// one record after another (scrolling, refreshes, reloads), so setData must
// replace everything the row showed. Override setData, call the base first,
// then fill the labels from data(). The list sets itemIndex and the
// selected/caret/pressed flags before setData, and sets the renderer's width
// to its own; the renderer keeps its own height (an explicit 0 hides the row).
#include <memory>

#include "platform/data/Record.h"
#include "platform/ui/Group.h"

namespace platform {

class List;

class RowRenderer : public Group {
 public:
  explicit RowRenderer(std::string id = "") : Group(std::move(id)) {}

  virtual void setData(RecordPtr data) { data_ = std::move(data); invalidateDisplayList(); }
  const RecordPtr& data() const { return data_; }

  int itemIndex() const { return itemIndex_; }
  bool selected() const { return selected_; }
  bool caret() const { return caret_; }
  bool pressed() const { return pressed_; }
  List* list() const { return list_; }

  // Set by the list.
  void setItemIndex(int i) { itemIndex_ = i; }
  void setSelected(bool s) { selected_ = s; invalidateDisplayList(); }
  void setCaret(bool c) { caret_ = c; invalidateDisplayList(); }
  void setPressed(bool p) { pressed_ = p; invalidateDisplayList(); }

  // Rows are 44 high unless they say otherwise.
  double measuredHeight() const override { return 44; }

 private:
  friend class List;
  RecordPtr data_;
  int itemIndex_ = -1;
  bool selected_ = false;
  bool caret_ = false;
  bool pressed_ = false;
  List* list_ = nullptr;
};

}  // namespace platform
