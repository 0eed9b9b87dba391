/*
 * Checks the order in which the event loop runs posted tasks, timers and frames, and when it
 * counts as idle. Most tests use a manual clock, where advance() moves time and each task logs its
 * name with the time it saw; the last one runs a loop on the real clock until quit() is called.
 * Worker threads hand results over with postFromAnyThread() and hold a work token to keep the loop
 * waiting for them.
 */
#include "platform/loop/EventLoop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::ElementsAre;

class ManualLoopTest : public ::testing::Test {
 protected:
  // Records "name@time" when the returned task runs.
  EventLoop::Task note(std::string name) {
    // The time is read when the task runs, not when it is made, so the log shows when it fired.
    return [this, name] { log.push_back(name + "@" + std::to_string(loop.nowMs())); };
  }
  EventLoop loop{EventLoop::ClockKind::Manual};
  std::vector<std::string> log;
};

TEST_F(ManualLoopTest, TimersFireInTimeThenCreationOrderAndOnlyWhileTheirHandleLives) {
  Timer late = loop.after(30, note("late"));
  Timer first = loop.after(10, note("first"));
  Timer second = loop.after(10, note("second"));
  Timer cancelled = loop.after(20, note("cancelled"));
  { Timer dropped = loop.after(15, note("dropped")); }
  Timer detached = loop.after(25, note("detached"));
  detached.detach();
  cancelled.cancel();
  EXPECT_FALSE(cancelled.pending());
  EXPECT_TRUE(late.pending());

  loop.advance(9);
  EXPECT_TRUE(log.empty());
  // One step from 9 to 109, yet each task sees the clock at its own due time. The cancelled timer
  // and the one whose handle went out of scope leave no entry, while the detached one needs no
  // handle.
  loop.advance(100);
  EXPECT_THAT(log, ElementsAre("first@10", "second@10", "detached@25", "late@30"));
  EXPECT_FALSE(late.pending());
  EXPECT_EQ(loop.nowMs(), 109);
}

TEST_F(ManualLoopTest, WhatATimerPostsRunsBeforeTheNextTimer) {
  Timer outer = loop.after(10, [this] {
    note("outer")();
    loop.post(note("posted"));
    // Due at 10, so it runs before the timer at 12, as does the posted task; the nested one is due
    // at 15 and comes after it.
    loop.after(0, note("zero")).detach();
    loop.after(5, note("nested")).detach();
  });
  Timer next = loop.after(12, note("next"));
  loop.advance(20);
  EXPECT_THAT(log, ElementsAre("outer@10", "posted@10", "zero@10", "next@12", "nested@15"));
}

TEST_F(ManualLoopTest, TimesBeyondTheClocksEndStopThere) {
  constexpr auto kEnd = std::numeric_limits<std::int64_t>::max();
  loop.advance(5);
  // The clock stands at 5, so adding kEnd would overflow; the due time is held at kEnd instead.
  // The advance by kEnd below is held there in the same way.
  Timer never = loop.after(kEnd, note("never"));
  Timer soon = loop.after(10, note("soon"));
  loop.advance(kEnd);
  EXPECT_THAT(log, ElementsAre("soon@15", "never@" + std::to_string(kEnd)));
  EXPECT_EQ(loop.nowMs(), kEnd);
}

TEST_F(ManualLoopTest, TaskPostedByATaskRunsAfterItAndNeverInline) {
  loop.post([this] {
    loop.post(note("inner"));
    note("outer")();
  });
  EXPECT_TRUE(log.empty());
  loop.runUntilIdle();
  EXPECT_THAT(log, ElementsAre("outer@0", "inner@0"));
}

TEST_F(ManualLoopTest, FramesEvery16MsAfterTimersDueTogetherWhileSubscribed) {
  Subscription frames = loop.onFrame(note("frame"));
  // At 32 both a timer and the second frame are due, and the timer goes first. The next frame
  // would be at 48, but the subscription ends at 40.
  Timer timer = loop.after(32, note("timer"));
  loop.advance(40);
  frames.reset();
  loop.advance(40);
  EXPECT_THAT(log, ElementsAre("frame@16", "timer@32", "frame@32"));
}

TEST_F(ManualLoopTest, RunUntilIdleWaitsForWorkReleasedOnAnotherThreadWithoutMovingTheClock) {
  auto token = loop.beginWork();
  std::thread worker([this, token = std::move(token)]() mutable {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The result must be posted before the token is released, or the loop could look idle and
    // return without it.
    loop.postFromAnyThread([this] { loop.post(note("result")); });
    EventLoop::WorkToken done = std::move(token);
  });
  loop.runUntilIdle();
  worker.join();
  EXPECT_THAT(log, ElementsAre("result@0"));
}

TEST_F(ManualLoopTest, RunUntilIdleForRunsWhatIsReadyAndWaitsForWorkOnlyThatLong) {
  auto token = loop.beginWork();
  loop.post(note("ready"));
  // The token is still held, so the loop cannot become idle and the wait gives up; what was ready
  // has run all the same.
  EXPECT_FALSE(loop.runUntilIdleFor(20));
  EXPECT_THAT(log, ElementsAre("ready@0"));
  // Assigning an empty token releases the work, so even a wait of zero finds the loop idle.
  token = {};
  EXPECT_TRUE(loop.runUntilIdleFor(0));
  // Work that keeps posting more ends the wait at its deadline as well.
  std::function<void()> again = [&] { loop.post(again); };
  loop.post(again);
  EXPECT_FALSE(loop.runUntilIdleFor(0));
}

TEST(SystemLoopTest, RunSleepsUntilATimerOrACrossThreadPostAndStopsOnQuit) {
  EventLoop loop;
  std::vector<std::string> log;
  Timer timer = loop.after(20, [&] { log.push_back("timer"); });
  std::thread worker([&] {
    // Longer than the 20 ms timer, so the loop has to wake once for the timer and again for the
    // post.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    loop.postFromAnyThread([&] {
      log.push_back("post");
      loop.quit();
    });
  });
  loop.run();
  worker.join();
  EXPECT_THAT(log, ElementsAre("timer", "post"));
  EXPECT_TRUE(loop.quitRequested());
}

}  // namespace
}  // namespace platform
