#pragma once
// A list that keeps one object for the run and announces each change to its
// observers, synchronously, in subscription order.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/data/Record.h"
#include "platform/events/ListenerSlots.h"
#include "platform/events/Subscription.h"

namespace platform {

struct ListChange {
  enum class Kind { Reset, Add, Remove, Replace, Refresh };
  Kind kind;
  std::size_t index = 0;  // for Add, Remove and Replace
};

template <typename T>
class BindableList {
 public:
  using Observer = std::function<void(const ListChange&)>;

  BindableList() = default;
  BindableList(const BindableList&) = delete;
  BindableList& operator=(const BindableList&) = delete;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& at(std::size_t i) const { return items_.at(i); }
  const T& operator[](std::size_t i) const { return items_[i]; }
  const std::vector<T>& items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  std::ptrdiff_t indexOf(const T& item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : it - items_.begin();
  }

  // Replaces every row; announces Reset.
  void replaceAll(std::vector<T> items) { items_ = std::move(items); notify({ListChange::Kind::Reset}); }
  void clear() { replaceAll({}); }
  void add(T item) { items_.push_back(std::move(item)); notify({ListChange::Kind::Add, items_.size() - 1}); }
  void addAt(std::size_t i, T item) {
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), std::move(item));
    notify({ListChange::Kind::Add, i});
  }
  void setAt(std::size_t i, T item) { items_.at(i) = std::move(item); notify({ListChange::Kind::Replace, i}); }
  void removeAt(std::size_t i) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    notify({ListChange::Kind::Remove, i});
  }
  // Removes the first row equal to item; returns whether one was found.
  bool remove(const T& item) {
    auto i = indexOf(item);
    if (i < 0) return false;
    removeAt(static_cast<std::size_t>(i));
    return true;
  }
  // Changes rows without a notice each; call refresh() afterwards.
  std::vector<T>& mutableItems() { return items_; }
  void refresh() { notify({ListChange::Kind::Refresh}); }

  [[nodiscard]] Subscription observe(Observer observer) { return addListenerSlot(observers_, std::move(observer)); }

 private:
  void notify(const ListChange& change) {
    forEachListener(observers_, [&](const Observer& o) { o(change); });
  }
  std::vector<T> items_;
  std::shared_ptr<ListenerSlots<Observer>> observers_ = std::make_shared<ListenerSlots<Observer>>();
};

using RecordList = BindableList<RecordPtr>;

}  // namespace platform
