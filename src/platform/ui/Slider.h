#pragma once
// A horizontal slider from minimum to maximum, snapped to snapInterval.
// slideTo() moves it as the visitor does: THUMB_PRESS, the value, CHANGE,
// THUMB_RELEASE. setValue() moves it without a notice. While dragged it shows a
// data tip, formatted by the data-tip function (default: the value).
#include <functional>
#include <string>

#include "platform/ui/Component.h"

namespace platform {

class Slider : public Component {
 public:
  static inline const std::string CHANGE = "change";
  static inline const std::string THUMB_PRESS = "thumbPress";
  static inline const std::string THUMB_RELEASE = "thumbRelease";

  explicit Slider(std::string id = "", double minimum = 0, double maximum = 10, double value = 0)
      : Component(std::move(id)), minimum_(minimum), maximum_(maximum), value_(value) {}

  double minimum() const { return minimum_; }
  double maximum() const { return maximum_; }
  void setMinimum(double m) { minimum_ = m; }
  void setMaximum(double m) { maximum_ = m; }
  double snapInterval() const { return snapInterval_; }
  void setSnapInterval(double s) { snapInterval_ = s; }
  double value() const { return value_; }
  // Clamped to the range and snapped.
  void setValue(double v);

  void setDataTipFormatFunction(std::function<std::string(double)> fn) { dataTip_ = std::move(fn); }
  std::string dataTipText() const;

  // As the visitor drags to v: false when disabled or not shown.
  bool slideTo(double v);
  bool isTappable() const override { return true; }

 private:
  double minimum_;
  double maximum_;
  double value_;
  double snapInterval_ = 1;
  std::function<std::string(double)> dataTip_;
};

}  // namespace platform
