#include "platform/loop/EventLoop.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/events/ListenerSlots.h"

namespace platform {

namespace {
constexpr std::int64_t kFrameMs = 16;
using FrameFn = std::function<void()>;

// now + ms, ms taken as 0 when negative, at most the clock's end.
std::int64_t later(std::int64_t now, std::int64_t ms) {
  ms = std::max<std::int64_t>(ms, 0);
  return ms > std::numeric_limits<std::int64_t>::max() - now ? std::numeric_limits<std::int64_t>::max() : now + ms;
}
}  // namespace

struct Timer::State {
  EventLoop::Task task;
  bool done = false;  // fired or cancelled
  bool detached = false;
};

Timer::Timer(Timer&& other) noexcept : state_(std::move(other.state_)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

Timer::~Timer() {
  if (state_ && !state_->detached) cancel();
}

void Timer::cancel() {
  if (!state_) return;
  state_->done = true;
  state_->task = nullptr;
}

void Timer::detach() {
  if (state_) state_->detached = true;
  state_.reset();
}

bool Timer::pending() const { return state_ && !state_->done; }

struct EventLoop::Impl {
  explicit Impl(ClockKind kind) : clock(kind), start(std::chrono::steady_clock::now()) {}

  std::int64_t now() const {
    if (clock == ClockKind::Manual) return manualNow.load();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  }

  void post(Task task, bool wake) {
    bool sleeper = false;
    {
      std::lock_guard lock(mutex);
      tasks.push_back(std::move(task));
      sleeper = wake && sleeping;
    }
    // Only a sleeping loop needs waking (a running one finds the task itself),
    // and after the unlock, so that it does not wake only to wait for the mutex.
    // The poster is a worker that the loop's owner joins before the loop goes.
    if (sleeper) ready.notify_one();
  }

  // Runs the tasks queued at the time of the call.
  bool runPostedTasks() {
    std::deque<Task> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(tasks);
    }
    for (auto& task : batch) task();
    return !batch.empty();
  }

  // Drops cancelled timers at the front; returns the earliest live one.
  std::optional<std::int64_t> nextTimerDue() {
    while (!timers.empty() && timers.begin()->second->done) timers.erase(timers.begin());
    if (timers.empty()) return std::nullopt;
    return timers.begin()->first.first;
  }

  // Fires the earliest timer due by `at` whose sequence is below `seqLimit`.
  bool fireDueTimer(std::int64_t at, std::uint64_t seqLimit) {
    auto due = nextTimerDue();
    if (!due || *due > at || timers.begin()->first.second >= seqLimit) return false;
    auto state = std::move(timers.begin()->second);
    timers.erase(timers.begin());
    state->done = true;
    auto task = std::move(state->task);
    if (task) task();
    return true;
  }

  std::optional<std::int64_t> nextFrameDue() const {
    if (frames->empty()) return std::nullopt;
    return (framesThrough / kFrameMs + 1) * kFrameMs;
  }

  bool fireDueFrame(std::int64_t at) {
    auto due = nextFrameDue();
    if (!due || *due > at) return false;
    framesThrough = at;
    forEachListener(frames, [](const FrameFn& fn) { fn(); });
    return true;
  }

  // Runs what is ready now; timers and frames created meanwhile wait for the next call.
  bool runReady() {
    const auto seqLimit = nextSeq;
    bool ran = runPostedTasks();
    const auto at = now();
    while (fireDueTimer(at, seqLimit)) ran = true;
    if (clock == ClockKind::System && fireDueFrame(at)) ran = true;
    return ran;
  }

  // When a sleeping system-clock loop has to wake for a timer or a frame.
  std::optional<std::chrono::steady_clock::time_point> wakeTime() {
    auto due = nextTimerDue();
    if (auto frame = nextFrameDue()) due = due ? std::min(*due, *frame) : *frame;
    if (!due) return std::nullopt;
    return start + std::chrono::milliseconds(*due);
  }

  // Sleeps until stop() holds, a task is posted, the next timer or frame is due,
  // or the deadline passes.
  template <typename Stop>
  void sleep(Stop stop, std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt) {
    auto wake = clock == ClockKind::System ? wakeTime() : std::nullopt;
    if (deadline) wake = wake ? std::min(*wake, *deadline) : *deadline;
    std::unique_lock lock(mutex);
    auto awake = [&] { return !tasks.empty() || stop(); };
    sleeping = true;
    if (wake)
      ready.wait_until(lock, *wake, awake);
    else
      ready.wait(lock, awake);
    sleeping = false;
  }

  // Whether it became idle before the deadline.
  bool runUntilIdle(std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt) {
    for (;;) {
      // Work that keeps posting more ends the wait at the deadline too.
      if (runReady()) {
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
        continue;
      }
      {
        std::lock_guard lock(mutex);
        if (tasks.empty() && outstanding == 0) return true;
      }
      if (deadline && std::chrono::steady_clock::now() >= *deadline) return false;
      sleep([this] { return outstanding == 0; }, deadline);
    }
  }

  ClockKind clock;
  std::chrono::steady_clock::time_point start;
  std::atomic<std::int64_t> manualNow{0};

  std::mutex mutex;
  std::condition_variable ready;
  std::deque<Task> tasks;        // guarded by mutex
  bool sleeping = false;         // guarded by mutex
  // Work tokens alive. It drops to 0 only under mutex, so that a loop deciding
  // whether to sleep cannot miss the last one going.
  std::atomic<int> outstanding{0};
  std::atomic<bool> quit{false};

  // Keyed by (due time, creation sequence): time order, then creation order.
  std::map<std::pair<std::int64_t, std::uint64_t>, std::shared_ptr<Timer::State>> timers;
  std::uint64_t nextSeq = 0;

  std::shared_ptr<ListenerSlots<FrameFn>> frames = std::make_shared<ListenerSlots<FrameFn>>();
  std::int64_t framesThrough = 0;  // every frame time up to here has been handled
};

EventLoop::EventLoop(ClockKind clock) : impl_(std::make_unique<Impl>(clock)) {}
EventLoop::~EventLoop() = default;

EventLoop::ClockKind EventLoop::clockKind() const { return impl_->clock; }
std::int64_t EventLoop::nowMs() const { return impl_->now(); }

void EventLoop::post(Task task) { impl_->post(std::move(task), false); }
void EventLoop::postFromAnyThread(Task task) { impl_->post(std::move(task), true); }

Timer EventLoop::after(std::int64_t ms, Task task) {
  auto state = std::make_shared<Timer::State>();
  state->task = std::move(task);
  impl_->timers.emplace(std::pair{later(impl_->now(), ms), impl_->nextSeq++}, state);
  return Timer(std::move(state));
}

Subscription EventLoop::onFrame(std::function<void()> fn) {
  if (impl_->frames->empty()) impl_->framesThrough = impl_->now();
  return addListenerSlot(impl_->frames, std::move(fn));
}

EventLoop::WorkToken::WorkToken(WorkToken&& other) noexcept : loop_(std::exchange(other.loop_, nullptr)) {}

EventLoop::WorkToken& EventLoop::WorkToken::operator=(WorkToken&& other) noexcept {
  if (this != &other) {
    WorkToken dropped(std::move(*this));
    loop_ = std::exchange(other.loop_, nullptr);
  }
  return *this;
}

EventLoop::WorkToken::~WorkToken() {
  if (!loop_) return;
  auto& impl = *loop_->impl_;
  // Not the last token: nobody waits for this one alone, and the loop is not touched again.
  int alive = impl.outstanding.load();
  while (alive > 1)
    if (impl.outstanding.compare_exchange_weak(alive, alive - 1)) return;
  std::lock_guard lock(impl.mutex);
  if (impl.outstanding.fetch_sub(1) == 1 && impl.sleeping) impl.ready.notify_all();
}

EventLoop::WorkToken EventLoop::beginWork() {
  impl_->outstanding.fetch_add(1);
  return WorkToken(this);
}

void EventLoop::run() {
  if (impl_->clock == ClockKind::Manual) {
    runUntilIdle();
    return;
  }
  while (!impl_->quit) {
    if (impl_->runReady()) continue;
    impl_->sleep([this] { return impl_->quit.load(); });
  }
}

void EventLoop::quit() {
  std::lock_guard lock(impl_->mutex);
  impl_->quit = true;
  impl_->ready.notify_all();
}

bool EventLoop::quitRequested() const { return impl_->quit; }

void EventLoop::runUntilIdle() { impl_->runUntilIdle(); }

bool EventLoop::runUntilIdleFor(std::int64_t maxWaitMs) {
  // Held to a day, so that the deadline cannot overflow the clock.
  const std::int64_t ms = std::clamp<std::int64_t>(maxWaitMs, 0, 24 * 3600 * 1000);
  return impl_->runUntilIdle(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
}

void EventLoop::advance(std::int64_t ms) {
  assert(impl_->clock == ClockKind::Manual);
  if (impl_->clock != ClockKind::Manual) return;
  auto& impl = *impl_;
  const auto target = later(impl.now(), ms);
  impl.runUntilIdle();
  for (;;) {
    auto timer = impl.nextTimerDue();
    auto frame = impl.nextFrameDue();
    if (timer && *timer > target) timer.reset();
    if (frame && *frame > target) frame.reset();
    if (!timer && !frame) break;
    // A timer goes before a frame due at the same time.
    if (timer && (!frame || *timer <= *frame)) {
      impl.manualNow = *timer;
      impl.fireDueTimer(*timer, impl.nextSeq);
    } else {
      impl.manualNow = *frame;
      impl.fireDueFrame(*frame);
    }
    impl.runUntilIdle();
  }
  impl.manualNow = target;
}

bool EventLoop::runOnce() { return impl_->runReady(); }

}  // namespace platform
