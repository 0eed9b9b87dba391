#pragma once
// Listener lists shared with their Subscriptions: the owner holds the list by
// shared_ptr, each Subscription only weakly, so a Subscription may outlive it.
// Delivery walks a snapshot and skips a listener removed meanwhile.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/events/Subscription.h"

namespace platform {

template <typename Fn>
using ListenerSlots = std::vector<std::shared_ptr<Fn>>;

// Appends fn to list; the returned Subscription removes it.
template <typename Fn>
Subscription addListenerSlot(const std::shared_ptr<ListenerSlots<Fn>>& list, Fn fn) {
  auto slot = std::make_shared<Fn>(std::move(fn));
  list->push_back(slot);
  std::weak_ptr<ListenerSlots<Fn>> weakList = list;
  std::weak_ptr<Fn> weakSlot = slot;
  return Subscription([weakList, weakSlot] {
    auto live = weakList.lock();
    auto s = weakSlot.lock();
    if (live && s) std::erase(*live, s);
  });
}

// Calls call(listener) for each listener registered now that is still
// registered when its turn comes.
template <typename Fn, typename Call>
void forEachListener(std::shared_ptr<ListenerSlots<Fn>> list, Call&& call) {
  if (!list) return;
  const auto snapshot = *list;
  for (const auto& slot : snapshot)
    if (std::find(list->begin(), list->end(), slot) != list->end()) call(*slot);
}

}  // namespace platform
