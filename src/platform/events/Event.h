#pragma once
// A notice with a type text and the bubbles and cancelable flags. Subclasses
// add a payload and override clone() so a copy keeps their dynamic type.
#include <memory>
#include <string>

namespace platform {

class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  virtual ~Event() = default;

  const std::string& type() const { return type_; }
  bool bubbles() const { return bubbles_; }
  bool cancelable() const { return cancelable_; }

  // Cancels the default action; has effect only on a cancelable event.
  void preventDefault() const { if (cancelable_) defaultPrevented_ = true; }
  bool isDefaultPrevented() const { return defaultPrevented_; }

  // A copy with the same dynamic type, type text and flags.
  virtual std::unique_ptr<Event> clone() const { return std::make_unique<Event>(type_, bubbles_, cancelable_); }

 private:
  std::string type_;
  bool bubbles_;
  bool cancelable_;
  mutable bool defaultPrevented_ = false;
};

}  // namespace platform
