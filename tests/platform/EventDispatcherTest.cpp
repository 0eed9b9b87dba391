/*
 * Pins down what event dispatch does when listeners change things under it: they remove themselves
 * or others, add new ones, or destroy the dispatcher while it is still walking its listeners. It
 * also covers bubbling to a parent, preventDefault() and cloning. Each listener is held through
 * the Subscription returned on registration, and most tests log the calls and compare their order.
 */
#include "platform/events/EventDispatcher.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(EventDispatcherTest, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
  EventDispatcher dispatcher;
  std::vector<std::string> log;
  Subscription first, second, third;
  first = dispatcher.addEventListener("change", [&](const Event&) {
    log.push_back("first");
    // The first dispatch logs "first" and "second", as third is gone before its turn. The second
    // dispatch finds only the second listener left.
    first.reset();   // itself
    third.reset();   // one later in the walk
  });
  second = dispatcher.addEventListener("change", [&](const Event&) { log.push_back("second"); });
  third = dispatcher.addEventListener("change", [&](const Event&) { log.push_back("third"); });
  dispatcher.dispatchEvent(Event("change"));
  dispatcher.dispatchEvent(Event("change"));
  EXPECT_THAT(log, ElementsAre("first", "second", "second"));
}

TEST(EventDispatcherTest, ListenerAddedDuringDispatchHearsOnlyLaterEvents) {
  EventDispatcher dispatcher;
  std::vector<std::string> log;
  std::optional<Subscription> added;
  Subscription adder = dispatcher.addEventListener("change", [&](const Event&) {
    log.push_back("adder");
    // The optional makes sure only the first dispatch adds a listener. That dispatch logs just
    // "adder"; the next one logs "adder" and then "added".
    if (!added) added = dispatcher.addEventListener("change", [&](const Event&) { log.push_back("added"); });
  });
  dispatcher.dispatchEvent(Event("change"));
  dispatcher.dispatchEvent(Event("change"));
  EXPECT_THAT(log, ElementsAre("adder", "adder", "added"));
}

TEST(EventDispatcherTest, SubscriptionMayOutliveItsDispatcher) {
  Subscription subscription;
  {
    EventDispatcher dispatcher;
    subscription = dispatcher.addEventListener("change", [](const Event&) {});
    EXPECT_TRUE(dispatcher.hasEventListener("change"));
  }
  // The dispatcher is already destroyed here, so the reset must cope without it and leave the
  // subscription empty.
  subscription.reset();
  EXPECT_FALSE(subscription);
}

TEST(EventDispatcherTest, BubblingEventReachesTheParentAndReportsPreventDefault) {
  EventDispatcher parent, child;
  child.setEventParent(&parent);
  std::vector<std::string> log;
  Subscription atParent = parent.addEventListener("tap", [&](const Event& e) {
    log.push_back("parent " + std::string(e.bubbles() ? "bubbling" : "direct"));
    e.preventDefault();
  });
  // The flags are bubbles, then cancelable. This event does not bubble, so the parent never hears
  // it; the next is prevented there and returns false; the last reaches the parent, but
  // preventDefault() has no effect on it. Hence two log entries from three dispatches.
  EXPECT_TRUE(child.dispatchEvent(Event("tap", false, true)));
  EXPECT_FALSE(child.dispatchEvent(Event("tap", true, true)));
  EXPECT_TRUE(child.dispatchEvent(Event("tap", true, false)));  // not cancelable
  EXPECT_THAT(log, ElementsAre("parent bubbling", "parent bubbling"));
}

TEST(EventDispatcherTest, ListenerMayDestroyItsDispatcherMidDispatch) {
  EventDispatcher parent;
  auto child = std::make_unique<EventDispatcher>();
  child->setEventParent(&parent);
  int parentCalls = 0;
  Subscription atParent = parent.addEventListener("close", [&](const Event&) { ++parentCalls; });
  // Destroys the dispatcher from inside its own walk. The event bubbles, yet it must not go on to
  // the parent once the child is gone, so parentCalls stays 0.
  Subscription closer = child->addEventListener("close", [&](const Event&) { child.reset(); });
  child->dispatchEvent(Event("close", true));
  EXPECT_EQ(child, nullptr);
  EXPECT_EQ(parentCalls, 0);
}

TEST(EventDispatcherTest, CloneKeepsTypeAndFlags) {
  for (bool bubbles : {false, true})
    for (bool cancelable : {false, true}) {
      auto copy = Event("select", bubbles, cancelable).clone();
      EXPECT_EQ(copy->type(), "select");
      EXPECT_EQ(copy->bubbles(), bubbles);
      EXPECT_EQ(copy->cancelable(), cancelable);
    }
}

}  // namespace
}  // namespace platform
