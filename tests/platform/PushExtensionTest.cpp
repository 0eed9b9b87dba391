/*
 * Follows a PushExtension from its unsupported state to its supported one, with handlers that
 * record what they hear. Registration is refused until makeSupported supplies an id; after that,
 * calls are accepted at once but answered through the event loop, in the order they were made.
 */
#include "platform/device/PushExtension.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/loop/EventLoop.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(PushExtensionTest, UnsupportedRefusesAndSupportedAnswersOnTheLoop) {
  EventLoop loop(EventLoop::ClockKind::Manual);
  PushExtension push(loop);
  std::vector<std::string> heard;
  PushExtension::Handlers handlers;
  handlers.onRegistered = [&](const std::string& id) { heard.push_back("registered " + id); };
  handlers.onNotification = [&](const std::string& message) { heard.push_back("notice " + message); };
  Subscription subscription = push.subscribe(handlers);

  EXPECT_FALSE(push.registerDevice("100000000001"));
  loop.runUntilIdle();
  EXPECT_THAT(heard, IsEmpty());
  EXPECT_THAT(push.registrations(), IsEmpty());

  push.makeSupported("reg-1");
  EXPECT_TRUE(push.registerDevice("100000000001"));
  push.sendNotification("hello");
  // No error handler was set, so this must pass without a trace in heard.
  push.sendError("ignored: no handler");
  EXPECT_THAT(heard, IsEmpty());
  loop.runUntilIdle();
  EXPECT_THAT(heard, ElementsAre("registered reg-1", "notice hello"));
  EXPECT_THAT(push.registrations(), ElementsAre("100000000001"));
}

}  // namespace
}  // namespace platform
