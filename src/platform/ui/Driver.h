#pragma once
// Drives a started application as a visitor does, for tests and the terminal
// front end. Every command first settles (runs the loop, a layout pass), acts,
// and settles again. On the manual clock settling lets all outstanding work
// finish, so that a script runs the same every time; on the system clock the
// settling of one run() waits for outstanding work at most kSettleMs in all
// (besides the time a `wait` asks for), and a call outside run() at most
// kSettleMs, so that a command never waits on the network (answers that come
// later are for the caller to show).
// Commands answer with a DriverResult; a failed one changes nothing and says why.
//   tap N | tap ID-OR-LABEL   (number of the text view, id, then label; first match)
//   row N [LIST-ID]           (row N from 1 of the named list, or of the first shown list)
//   type ID TEXT · slide ID VALUE · back · menu (taps the menu button)
//   pan ID DX DY · pinch ID SX SY (gestures on the shown component of that id;
//   finite numbers, a pinch's factors greater than 0)
//   wait MS (at most a day; manual clock: advances it; system clock: runs the loop that long)
//   position LAT LNG (finite and in range; feeds the device's sensor) · expect TEXT · show
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/TextView.h"

namespace platform {

class Application;

struct DriverResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static DriverResult fail(std::string why) { return {false, std::move(why)}; }
};

class Driver {
 public:
  static constexpr std::int64_t kMaxWaitMs = 24 * 3600 * 1000;
  static constexpr std::int64_t kSettleMs = 200;

  // How settling on the system clock tells the time (monotonic ms) and waits
  // for outstanding work (at most maxWaitMs; true when none is left). By
  // default the steady clock and the loop's runUntilIdleFor; tests give their own.
  struct SettleClock {
    std::function<std::int64_t()> nowMs;
    std::function<bool(std::int64_t maxWaitMs)> waitForWork;
  };

  explicit Driver(Application& app);

  // One command line of the language above ("show" and "expect" included; an
  // unknown command fails).
  DriverResult run(std::string_view commandLine);

  DriverResult tap(std::string_view idLabelOrNumber);
  DriverResult tap(int number);
  DriverResult row(std::size_t n, std::string_view listId = "");
  DriverResult type(std::string_view id, std::string text);
  DriverResult slide(std::string_view id, double value);
  DriverResult pan(std::string_view id, double dx, double dy);
  DriverResult pinch(std::string_view id, double sx, double sy);
  DriverResult back();
  DriverResult menu();
  DriverResult wait(std::int64_t ms);
  DriverResult position(double lat, double lng);
  // Fails unless text appears in the screen text.
  DriverResult expect(std::string_view text);
  bool sees(std::string_view text);

  // The text view, after settling.
  std::string screenText();
  // The text view of the screens as they are: on the system clock it runs only
  // what is ready and waits for nothing.
  std::string screenTextNow();
  const TextView::Snapshot& snapshot();
  void settle();
  void setSettleClock(SettleClock clock) { settleClock_ = std::move(clock); }

  // The id of the control `menu` taps (default "listButton").
  void setMenuButtonId(std::string id) { menuButtonId_ = std::move(id); }

 private:
  DriverResult runCommand(std::string_view commandLine);
  DriverResult act(const TextView::Target& target);
  // Finds the shown component, makes the gesture (false: it took none), settles.
  template <typename Gesture>
  DriverResult gesture(std::string_view id, Gesture make);
  Application& app_;
  TextView::Snapshot snapshot_;
  std::string menuButtonId_ = "listButton";
  SettleClock settleClock_;
  std::optional<std::int64_t> settleBy_;  // on the settle clock, while a command runs
};

}  // namespace platform
