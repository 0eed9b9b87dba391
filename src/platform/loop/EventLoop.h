#pragma once
// The one event loop that runs everything: posted tasks, one-shot timers and
// per-frame callbacks, on the thread that runs the loop. Other threads (the
// SQL worker, the HTTP worker) hand results back with postFromAnyThread().
//
// Two clocks: the system clock (run() sleeps until the next timer), and a
// manual clock for tests and scripts, where time moves only by advance().
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/events/Subscription.h"

namespace platform {

class EventLoop;

// A pending one-shot timer; destroying or cancelling the handle cancels it.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&&) noexcept;
  Timer& operator=(Timer&&) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();
  void cancel();
  // Lets the timer fire even after the handle is gone.
  void detach();
  bool pending() const;

 private:
  friend class EventLoop;
  struct State;
  explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class EventLoop {
 public:
  using Task = std::function<void()>;
  enum class ClockKind { System, Manual };

  explicit EventLoop(ClockKind clock = ClockKind::System);
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  ClockKind clockKind() const;
  // Milliseconds on this loop's clock (monotonic; starts at 0 on the manual clock).
  std::int64_t nowMs() const;

  // Runs task on the loop after the tasks already posted; never inside this call.
  void post(Task task);
  // Thread-safe post, for workers; wakes a sleeping loop.
  void postFromAnyThread(Task task);
  // Runs task once, ms from now (timers due at the same time fire in order of creation).
  [[nodiscard]] Timer after(std::int64_t ms, Task task);
  // Calls fn every frame (16 ms of clock time) while the subscription lives.
  [[nodiscard]] Subscription onFrame(std::function<void()> fn);

  // Work outside the loop (a statement, a request) that runUntilIdle() waits for.
  // Take one when the work starts; drop it after its result is posted.
  class WorkToken {
   public:
    WorkToken() = default;
    WorkToken(WorkToken&&) noexcept;
    WorkToken& operator=(WorkToken&&) noexcept;
    WorkToken(const WorkToken&) = delete;
    WorkToken& operator=(const WorkToken&) = delete;
    ~WorkToken();
   private:
    friend class EventLoop;
    explicit WorkToken(EventLoop* loop) : loop_(loop) {}
    EventLoop* loop_ = nullptr;
  };
  WorkToken beginWork();

  // System clock: runs until quit(). Manual clock: same as runUntilIdle().
  void run();
  void quit();
  bool quitRequested() const;

  // Runs posted tasks and waits for outstanding work until nothing is left to do
  // without the clock moving. Timers fire only when due.
  void runUntilIdle();
  // The same, waiting for outstanding work at most maxWaitMs of real time in
  // all; returns whether nothing was left.
  bool runUntilIdleFor(std::int64_t maxWaitMs);
  // Manual clock only: moves time forward by ms, firing due timers and frames in
  // time order and running everything they post.
  void advance(std::int64_t ms);

  // Runs ready tasks and due timers once without blocking; returns whether any ran.
  bool runOnce();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
