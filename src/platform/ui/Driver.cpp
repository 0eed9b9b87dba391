/*
 * Turns a line of text into one action on the running application and reports failure as a value.
 * run() sets a deadline and passes the line to runCommand(), which parses the arguments and calls
 * the public method for that word. Those methods find what to act on either among the targets of a
 * fresh text view or, for gestures, in the component tree. The rendered view lives in snapshot_,
 * which the next render overwrites, so references into it are short-lived. settle() reads the
 * deadline, so the settling steps of one command draw on the same time.
 */
#include "platform/ui/Driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/Env.h"
#include "platform/ui/Application.h"
#include "platform/ui/List.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/WebPane.h"

namespace platform {
namespace {

using Target = TextView::Target;

// The result is a view into the caller's characters, so it lives only as long as they do. The
// casts matter because isspace is undefined for negative char values, which bytes above 127 can
// be.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits off the first word; the rest is trimmed.
std::pair<std::string_view, std::string_view> firstWord(std::string_view s) {
  // "  tap  Save  as " gives "tap" and "Save  as": blanks inside the rest survive. Blank input
  // gives two empty views.
  s = trim(s);
  std::size_t i = 0;
  while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return {s.substr(0, i), trim(s.substr(i))};
}

// Compares byte by byte, so a character of several bytes is folded one byte at a time, not as a
// letter.
bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Whether one of the parts of a row's label (split at " | " or a double blank) is part.
bool hasPartNoCase(std::string_view label, std::string_view part) {
  std::size_t start = 0;
  // With "Ann | Bob" the first pass compares "Ann" and moves start to 6, the second compares "Bob"
  // and moves start past the end, which stops the loop. The <= lets an empty label, or an empty
  // part at the very end, still be compared once.
  while (start <= label.size()) {
    auto bar = label.find(" | ", start);
    auto gap = label.find("  ", start);
    // npos is the largest value, so min picks whichever separator comes first, or npos when
    // neither is left.
    auto end = std::min(bar, gap);
    if (end == std::string_view::npos) end = label.size();
    if (equalsNoCase(trim(label.substr(start, end - start)), part)) return true;
    start = end + (end == bar ? 3 : 2);
  }
  return false;
}

template <typename T>
bool parse(std::string_view text, T& out) {
  text = trim(text);
  // from_chars takes a minus but no plus sign, so a leading plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The number must use up the whole text: "3x" and "1 2" are refused, as is a value that does not
  // fit T. For an unsigned T a minus sign is refused too.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Two finite numbers after a word: "ID A B"; for a pinch both greater than 0.
bool parseGesture(std::string_view rest, bool pinch, std::string_view& id, double& a, double& b) {
  auto [word, numbers] = firstWord(rest);
  // second holds everything after the first number, so an extra word makes its parse fail: "box 1
  // 2 3" leaves "2 3".
  auto [first, second] = firstWord(numbers);
  id = word;
  // from_chars reads "inf" and "nan" as valid doubles, hence the separate finite checks.
  if (id.empty() || !parse(first, a) || !parse(second, b) || !std::isfinite(a) || !std::isfinite(b)) return false;
  return !pinch || (a > 0 && b > 0);
}

// The first component with that id that the visitor sees, depth first.
Component* shownWithId(Component& c, std::string_view id) {
  // Returning before the children are visited hides the whole subtree of a component that is not
  // shown.
  if (!c.isShown()) return nullptr;
  if (c.id() == id) return &c;
  for (auto& child : c.children())
    if (Component* found = shownWithId(*child, id)) return found;
  return nullptr;
}

std::string describe(const Target& t) { return t.label.empty() ? t.id : "\"" + t.label + "\""; }

std::int64_t steadyNowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool waitOnTheLoop(std::int64_t maxWaitMs) { return Env::current().loop().runUntilIdleFor(maxWaitMs); }

}  // namespace

Driver::Driver(Application& app) : app_(app), settleClock_{steadyNowMs, waitOnTheLoop} {}

void Driver::settle() {
  // Without an installed Env there is no loop to run, and waitOnTheLoop() relies on this check
  // having been made.
  if (!Env::installed()) return;
  EventLoop& loop = Env::current().loop();
  if (loop.clockKind() == EventLoop::ClockKind::Manual) {
    loop.runUntilIdle();
    return;
  }
  std::int64_t budget = kSettleMs;
  // Inside run() only what is left until the deadline may be used. If a first settle takes 150 of
  // the 200 ms, the next gets 50; once the deadline has passed the difference is negative and is
  // raised to 0 below.
  if (settleBy_) budget = *settleBy_ - settleClock_.nowMs();
  settleClock_.waitForWork(std::max<std::int64_t>(budget, 0));
}

std::string Driver::screenTextNow() {
  if (Env::installed()) {
    EventLoop& loop = Env::current().loop();
    if (loop.clockKind() == EventLoop::ClockKind::Manual)
      loop.runUntilIdle();
    else
      loop.runUntilIdleFor(0);
  }
  // This replaces snapshot_ as well, so a reference obtained from snapshot() shows the new
  // contents afterwards.
  snapshot_ = TextView::render(app_);
  return snapshot_.text;
}

const TextView::Snapshot& Driver::snapshot() {
  settle();
  snapshot_ = TextView::render(app_);
  return snapshot_;
}

std::string Driver::screenText() { return snapshot().text; }

// The match is exact, including case, and each call settles and renders again.
bool Driver::sees(std::string_view text) { return screenText().find(text) != std::string::npos; }

DriverResult Driver::expect(std::string_view text) {
  if (sees(text)) return {};
  return DriverResult::fail("not on the screen: " + std::string(text));
}

// The target's kind decides which pointer is used and what it is cast to, so kind and component
// must agree. A negative number marks a disabled target; that is tested first, so a disabled text
// field is reported as disabled and not with the hint to use type.
DriverResult Driver::act(const Target& t) {
  if (t.number < 0) return DriverResult::fail(describe(t) + " is disabled");
  bool done = false;
  switch (t.kind) {
    case Target::Kind::Control: done = t.component->tap(); break;
    case Target::Kind::Row: done = static_cast<List*>(t.component)->tapRow(t.index); break;
    case Target::Kind::Link: done = static_cast<RichText*>(t.component)->tapLink(t.index); break;
    case Target::Kind::WebLink: done = t.pane->followLink(t.index); break;
    case Target::Kind::Input: return DriverResult::fail(describe(t) + " is a text field: use type " + t.id + " TEXT");
    case Target::Kind::Slider: return DriverResult::fail(describe(t) + " is a slider: use slide " + t.id + " VALUE");
  }
  if (!done) return DriverResult::fail(describe(t) + " did not respond");
  settle();
  return {};
}

DriverResult Driver::tap(int number) {
  for (auto& t : snapshot().targets)
    if (t.number == number) return act(t);
  return DriverResult::fail("there is no [" + std::to_string(number) + "] on the screen");
}

DriverResult Driver::tap(std::string_view what) {
  what = trim(what);
  if (what.empty()) return DriverResult::fail("tap what?");
  // A number wins over names: "tap 3" means target 3 even if something is labelled "3".
  if (int n = 0; parse(what, n)) return tap(n);
  const auto& targets = snapshot().targets;
  auto pick = [&](auto matches) -> const Target* {
    for (auto& t : targets)
      if (matches(t)) return &t;
    return nullptr;
  };
  // Rows are left out because a row's id is that of its list, as row() relies on. The four passes
  // go from strict to loose, each over all targets, so with labels "save" and "Save" in that
  // order, "tap Save" picks the second.
  const Target* t = pick([&](const Target& c) { return c.kind != Target::Kind::Row && !c.id.empty() && c.id == what; });
  if (!t) t = pick([&](const Target& c) { return c.label == what; });
  if (!t) t = pick([&](const Target& c) { return equalsNoCase(c.label, what); });
  if (!t) t = pick([&](const Target& c) { return hasPartNoCase(c.label, what); });
  if (!t) return DriverResult::fail("nothing on the screen is called \"" + std::string(what) + "\"");
  // The copy stays valid even if snapshot_ is rendered again while the tap runs.
  Target chosen = *t;
  return act(chosen);
}

DriverResult Driver::row(std::size_t n, std::string_view listId) {
  const auto& targets = snapshot().targets;
  List* list = nullptr;
  // The list is found through its row targets, so one without such targets counts as not there.
  for (auto& t : targets)
    if (t.kind == Target::Kind::Row && (listId.empty() || t.id == listId)) {
      list = static_cast<List*>(t.component);
      break;
    }
  std::string name = listId.empty() ? std::string("the list") : std::string(listId);
  if (!list) return DriverResult::fail(listId.empty() ? "there is no list with rows on the screen" : "there is no list " + name + " with rows on the screen");
  // Zero must be refused before n - 1 is computed, as the unsigned value would wrap round to a
  // huge index.
  if (n == 0 || n > list->rowCount())
    return DriverResult::fail(name + " has " + std::to_string(list->rowCount()) + " rows, not a row " + std::to_string(n));
  if (!list->canInteract()) return DriverResult::fail(name + " is disabled");
  if (!list->tapRow(n - 1)) return DriverResult::fail("row " + std::to_string(n) + " of " + name + " cannot be tapped");
  settle();
  return {};
}

DriverResult Driver::type(std::string_view id, std::string text) {
  for (auto& t : snapshot().targets)
    if (t.kind == Target::Kind::Input && t.id == id) {
      if (t.number < 0) return DriverResult::fail(std::string(id) + " is disabled");
      if (!static_cast<TextInput*>(t.component)->typeText(std::move(text)))
        return DriverResult::fail(std::string(id) + " cannot be typed in");
      settle();
      return {};
    }
  return DriverResult::fail("there is no text field " + std::string(id) + " on the screen");
}

DriverResult Driver::slide(std::string_view id, double value) {
  for (auto& t : snapshot().targets)
    if (t.kind == Target::Kind::Slider && t.id == id) {
      if (t.number < 0) return DriverResult::fail(std::string(id) + " is disabled");
      if (!static_cast<Slider*>(t.component)->slideTo(value)) return DriverResult::fail(std::string(id) + " did not move");
      settle();
      return {};
    }
  return DriverResult::fail("there is no slider " + std::string(id) + " on the screen");
}

template <typename Gesture>
DriverResult Driver::gesture(std::string_view id, Gesture make) {
  // The search walks the component tree, so the outstanding work has to be done first; the id need
  // not belong to a target of the text view.
  settle();
  Component* c = shownWithId(app_, id);
  if (!c) return DriverResult::fail("there is no " + std::string(id) + " on the screen");
  if (!make(*c)) return DriverResult::fail(std::string(id) + " is disabled");
  settle();
  return {};
}

DriverResult Driver::pan(std::string_view id, double dx, double dy) {
  return gesture(id, [&](Component& c) { return c.pan(dx, dy); });
}

DriverResult Driver::pinch(std::string_view id, double sx, double sy) {
  return gesture(id, [&](Component& c) { return c.pinch(sx, sy); });
}

DriverResult Driver::back() {
  settle();
  if (!app_.backKeyPressed()) return DriverResult::fail("there is nothing to go back to");
  settle();
  return {};
}

DriverResult Driver::menu() {
  for (auto& t : snapshot().targets)
    if (t.kind == Target::Kind::Control && t.id == menuButtonId_) {
      // Going through act() gives the menu button the same disabled check and messages as a tap.
      Target chosen = t;
      return act(chosen);
    }
  return DriverResult::fail("there is no menu button on the screen");
}

DriverResult Driver::wait(std::int64_t ms) {
  if (ms < 0) return DriverResult::fail("wait needs a number of milliseconds");
  if (ms > kMaxWaitMs) return DriverResult::fail("wait takes at most " + std::to_string(kMaxWaitMs) + " ms (a day)");
  settle();
  if (!Env::installed()) return {};
  EventLoop& loop = Env::current().loop();
  if (loop.clockKind() == EventLoop::ClockKind::Manual) {
    loop.advance(ms);
  } else {
    // The loop runs for the full time even when it falls idle; the 1 ms sleep keeps it from
    // spinning. Time is checked between runs only, so a long task can overrun the end.
    auto end = loop.nowMs() + ms;
    while (loop.nowMs() < end)
      if (!loop.runOnce()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  settle();
  return {};
}

DriverResult Driver::position(double lat, double lng) {
  settle();
  PositionSensor* sensor = Env::installed() ? Env::current().device().positionSensor() : nullptr;
  if (!sensor) return DriverResult::fail("the device has no position sensor");
  sensor->report(lat, lng);
  settle();
  return {};
}

DriverResult Driver::run(std::string_view commandLine) {
  // All the settling of one command shares one budget on the system clock.
  settleBy_ = settleClock_.nowMs() + kSettleMs;
  DriverResult result = runCommand(commandLine);
  // runCommand() returns from many places, so the deadline is cleared here once. Later direct
  // calls then get a full kSettleMs again.
  settleBy_.reset();
  return result;
}

DriverResult Driver::runCommand(std::string_view commandLine) {
  auto [word, rest] = firstWord(commandLine);
  // Blank lines and lines starting with # succeed without doing anything, not even settling.
  if (word.empty() || word.front() == '#') return {};
  if (word == "show") {
    snapshot();
    return {};
  }
  if (word == "tap") return tap(rest);
  if (word == "row") {
    auto [number, list] = firstWord(rest);
    std::size_t n = 0;
    // Row 0 passes this test and is refused by row(), which knows the list's length.
    if (!parse(number, n) || list.find(' ') != std::string_view::npos) return DriverResult::fail("usage: row N [LIST-ID]");
    return row(n, list);
  }
  if (word == "type") {
    // The text loses blanks at its ends but keeps those inside; "type name" alone passes an empty
    // text.
    auto [id, text] = firstWord(rest);
    if (id.empty()) return DriverResult::fail("usage: type ID TEXT");
    return type(id, std::string(text));
  }
  if (word == "slide") {
    auto [id, value] = firstWord(rest);
    double v = 0;
    if (id.empty() || !parse(value, v)) return DriverResult::fail("usage: slide ID VALUE");
    return slide(id, v);
  }
  if (word == "pan" || word == "pinch") {
    std::string_view id;
    double a = 0, b = 0;
    if (!parseGesture(rest, word == "pinch", id, a, b))
      return DriverResult::fail(word == "pan" ? "usage: pan ID DX DY" : "usage: pinch ID SX SY");
    return word == "pan" ? pan(id, a, b) : pinch(id, a, b);
  }
  // With further words, as in "back now", this does not match and the line ends up as an unknown
  // command.
  if (word == "back" && rest.empty()) return back();
  if (word == "menu" && rest.empty()) return menu();
  if (word == "wait") {
    std::int64_t ms = 0;
    if (!parse(rest, ms) || ms < 0) return DriverResult::fail("usage: wait MS");
    return wait(ms);
  }
  if (word == "position") {
    // The words a and b are views into this copy, so it must outlive them. "48.1,11.5" becomes
    // "48.1 11.5"; decimal commas as in "48,1 11,5" leave "1 11 5" for the second number and are
    // refused.
    std::string both(rest);
    for (auto& c : both)
      if (c == ',') c = ' ';
    auto [a, b] = firstWord(both);
    double lat = 0, lng = 0;
    // Written so that NaN, which compares false with everything, is refused too.
    if (!parse(a, lat) || !parse(b, lng) || !(std::abs(lat) <= 90 && std::abs(lng) <= 180))
      return DriverResult::fail("usage: position LAT LNG");
    return position(lat, lng);
  }
  if (word == "expect") {
    // An empty text would be found on any screen, so the check would prove nothing.
    if (rest.empty()) return DriverResult::fail("usage: expect TEXT");
    return expect(rest);
  }
  return DriverResult::fail("unknown command: " + std::string(commandLine.substr(0, 60)));
}

}  // namespace platform
