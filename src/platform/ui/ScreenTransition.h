#pragma once
// How a navigator changes screens: a slide (push, cover or uncover, in a
// direction) or a cross-fade, with a duration. Shared by pointer so one
// instance can be kept and its duration changed before each use.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class ScreenTransition {
 public:
  enum class Kind { Slide, CrossFade };
  enum class Mode { Push, Cover, Uncover };
  enum class Direction { Left, Right, Up, Down };

  ScreenTransition(Kind kind, Mode mode, Direction direction, std::int64_t durationMs)
      : kind_(kind), mode_(mode), direction_(direction), duration_(durationMs) {}

  static std::shared_ptr<ScreenTransition> slide(Mode mode, Direction direction, std::int64_t durationMs = 300) {
    return std::make_shared<ScreenTransition>(Kind::Slide, mode, direction, durationMs);
  }
  static std::shared_ptr<ScreenTransition> crossFade(std::int64_t durationMs = 300) {
    return std::make_shared<ScreenTransition>(Kind::CrossFade, Mode::Push, Direction::Left, durationMs);
  }

  Kind kind() const { return kind_; }
  Mode mode() const { return mode_; }
  Direction direction() const { return direction_; }
  std::int64_t duration() const { return duration_; }
  void setDuration(std::int64_t ms) { duration_ = ms; }
  void setMode(Mode m) { mode_ = m; }
  void setDirection(Direction d) { direction_ = d; }

  // "slide cover up 300ms", "cross-fade 250ms".
  std::string describe() const;

 private:
  Kind kind_;
  Mode mode_;
  Direction direction_;
  std::int64_t duration_;
};

using ScreenTransitionPtr = std::shared_ptr<ScreenTransition>;

}  // namespace platform
