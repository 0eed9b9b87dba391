#pragma once
// One screen on a ScreenNavigator, made from its registered class name. The
// navigator sets className, navigator, data and context, then calls the hooks:
//   created()      once, after data and context are set (fill from them here);
//   activated()    each time it becomes the navigator's top screen;
//   deactivated()  when another screen covers or replaces it;
//   removed()      just before the navigator lets it go (covered and not
//                  keepAlive, popped or replaced); held subscriptions are
//                  released right after, and the object is destroyed on a
//                  later turn of the loop (never inside a tap handler).
// Build the children in the constructor; they are the screen's body, below
// its header.
#include <string>

#include "platform/data/Value.h"
#include "platform/ui/Group.h"
#include "platform/ui/ScreenHeader.h"

namespace platform {

class ScreenNavigator;

class Screen : public Group {
 public:
  Screen();

  const std::string& className() const { return className_; }
  const std::string& title() const { return header_->title(); }
  void setTitle(std::string t) { header_->setTitle(std::move(t)); }
  ScreenHeader& header() { return *header_; }
  const ScreenHeader& header() const { return *header_; }

  const Value& data() const { return data_; }
  const Value& context() const { return context_; }
  ScreenNavigator* navigator() const { return navigator_; }

  bool keepAlive() const { return keepAlive_; }
  void setKeepAlive(bool k) { keepAlive_ = k; }
  bool isActive() const { return active_; }

  virtual void created() {}
  virtual void activated() {}
  virtual void deactivated() {}
  virtual void removed() {}

 private:
  friend class ScreenNavigator;
  std::string className_;
  Value data_;
  Value context_;
  ScreenNavigator* navigator_ = nullptr;
  ScreenHeader* header_;
  bool keepAlive_ = false;
  bool active_ = false;
};

}  // namespace platform
