/*
 * Shows a window of the provider's rows through a small set of reused renderers. Changes to the
 * provider, factory, layout or window size all lead to rebuild(), which clamps the scroll
 * position, adjusts the number of renderers and lets giveRows() hand out rows again. Renderer k
 * always shows row firstVisible_ + k, and rendererFor() relies on this. The selection and caret
 * are row indices, so providerChanged() shifts them when records are added or removed.
 */
#include "platform/ui/List.h"

#include <algorithm>

#include "platform/ui/IndexChangeEvent.h"

namespace platform {

List::List(std::string id) : Component(std::move(id)) {}

List::~List() { providerSub_.reset(); }

void List::setDataProvider(RecordList* list) {
  // Ownership survives only when the list already owned is set again.
  if (!list || list != ownedProvider_.get()) ownedProvider_.reset();
  provider_ = list;
  providerSub_.reset();
  if (provider_) providerSub_ = provider_->observe([this](const ListChange& c) { providerChanged(c); });
  selectedIndex_ = -1;
  caretIndex_ = -1;
  firstVisible_ = 0;
  rebuild();
}

void List::setDataProvider(std::shared_ptr<RecordList> list) {
  // The raw overload clears ownedProvider_, so the list is held here meanwhile and stored only
  // afterwards.
  auto keep = std::move(list);
  setDataProvider(keep.get());
  ownedProvider_ = std::move(keep);
}

RecordPtr List::itemAt(std::size_t i) const { return provider_ && i < provider_->size() ? provider_->at(i) : nullptr; }

void List::setItemRenderer(RendererFactory factory) {
  factory_ = std::move(factory);
  // All old renderers go, otherwise rebuild() would reuse those made by the previous factory.
  for (auto* r : renderers_)
    if (auto owned = removeChild(*r)) releaseLater(std::move(owned));
  renderers_.clear();
  rebuild();
}

void List::setLayout(Layout layout) {
  layout_ = layout;
  rebuild();
}

TileLayout List::tiles() const { return TileLayout::of(*this, renderers_); }

void List::updateDisplayList(double, double) {
  if (layout_ == Layout::Tile) tiles().place();
}

void List::setSelectedIndex(int i) {
  // An index outside the rows, or a negative one, clears the selection.
  selectedIndex_ = i >= 0 && static_cast<std::size_t>(i) < rowCount() ? i : -1;
  for (auto* r : renderers_) r->setSelected(r->itemIndex() == selectedIndex_);
}

RecordPtr List::selectedItem() const { return selectedIndex_ < 0 ? nullptr : itemAt(static_cast<std::size_t>(selectedIndex_)); }

void List::setVisibleRowCount(std::size_t n) {
  visibleRowCount_ = n;
  rebuild();
}

void List::scrollToRow(std::size_t i) {
  const std::size_t shown = window();
  if (shown >= rowCount() || i >= rowCount()) return;
  // Scrolls no further than needed: with 5 rows shown from row 0, row 7 gives 7 - 5 + 1 = 3, so
  // rows 3 to 7 are shown.
  if (i < firstVisible_) firstVisible_ = i;
  else if (i >= firstVisible_ + shown) firstVisible_ = i - shown + 1;
  else return;
  rebuild();
}

RowRenderer* List::rendererFor(std::size_t i) const {
  if (i < firstVisible_ || i - firstVisible_ >= renderers_.size()) return nullptr;
  return renderers_[i - firstVisible_];
}

bool List::tapRow(std::size_t i) {
  if (i >= rowCount() || !canInteract()) return false;
  scrollToRow(i);
  RowRenderer* r = rendererFor(i);
  if (!r || !r->isShown()) return false;
  // A CHANGE listener may destroy the list; the token tells whether CLICK can still be dispatched.
  auto alive = aliveToken();
  r->setPressed(true);
  r->setPressed(false);
  int old = selectedIndex_;
  caretIndex_ = static_cast<int>(i);
  setSelectedIndex(static_cast<int>(i));
  for (auto* each : renderers_) each->setCaret(each->itemIndex() == caretIndex_);
  // Tapping the row that is already selected sends no CHANGE, only CLICK.
  if (old != selectedIndex_) dispatchEvent(IndexChangeEvent(CHANGE, old, selectedIndex_));
  if (alive.expired()) return true;
  dispatchEvent(Event(CLICK));
  return true;
}

void List::providerChanged(const ListChange& change) {
  int index = static_cast<int>(change.index);
  switch (change.kind) {
    case ListChange::Kind::Reset:
      selectedIndex_ = -1;
      caretIndex_ = -1;
      firstVisible_ = 0;
      break;
    case ListChange::Kind::Add:
      // Keeps the same record selected: with row 3 selected, an insertion at 1 or at 3 makes it
      // row 4.
      if (selectedIndex_ >= index) ++selectedIndex_;
      if (caretIndex_ >= index) ++caretIndex_;
      break;
    case ListChange::Kind::Remove:
      // Removing the selected record clears the selection without a CHANGE event; removing an
      // earlier one moves the index down.
      if (selectedIndex_ == index) selectedIndex_ = -1;
      else if (selectedIndex_ > index) --selectedIndex_;
      if (caretIndex_ == index) caretIndex_ = -1;
      else if (caretIndex_ > index) --caretIndex_;
      break;
    case ListChange::Kind::Replace:
    case ListChange::Kind::Refresh:
      break;
  }
  rebuild();
}

std::size_t List::window() const { return visibleRowCount_ > 0 ? visibleRowCount_ : MAX_RENDERED_ROWS; }

void List::rebuild() {
  std::size_t rows = rowCount();
  const std::size_t shown = window();
  // Keeps the window full after rows vanish: 10 rows, 4 shown and a first row of 8 give 6.
  if (rows > shown) firstVisible_ = std::min(firstVisible_, rows - shown);
  else firstVisible_ = 0;
  std::size_t wanted = factory_ ? std::min(shown, rows) : 0;
  while (renderers_.size() > wanted) {
    RowRenderer* last = renderers_.back();
    renderers_.pop_back();
    if (auto owned = removeChild(*last)) releaseLater(std::move(owned));
  }
  while (renderers_.size() < wanted) {
    auto r = factory_();
    // A factory that returns null ends the loop, which would otherwise never reach wanted.
    if (!r) break;
    ++made_;
    // Set before addChild(), so the renderer knows its list by the time it is attached.
    r->list_ = this;
    renderers_.push_back(&addChild(std::move(r)));
  }
  giveRows();
}

void List::giveRows() {
  for (std::size_t k = 0; k < renderers_.size(); ++k) {
    RowRenderer* r = renderers_[k];
    int row = static_cast<int>(firstVisible_ + k);
    r->setItemIndex(row);
    // The flags are written before setData(), so an override can draw according to them.
    r->selected_ = row == selectedIndex_;
    r->caret_ = row == caretIndex_;
    r->pressed_ = false;
    if (explicitWidth() && layout_ == Layout::Vertical) r->setWidth(*explicitWidth());
    // rebuild() leaves no more renderers than rows, so here provider_ is set and row is in range.
    r->setData(provider_->at(static_cast<std::size_t>(row)));
  }
  invalidateDisplayList();
}

}  // namespace platform
