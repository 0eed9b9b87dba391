#pragma once
// The header bar of a screen: its title and a left and a right group of
// controls. Hidden with setVisible(false).
#include "platform/ui/Group.h"
#include "platform/ui/Label.h"

namespace platform {

class ScreenHeader : public Component {
 public:
  ScreenHeader();

  const std::string& title() const { return title_->text(); }
  void setTitle(std::string t) { title_->setText(std::move(t)); }
  Group& left() { return *left_; }
  Group& right() { return *right_; }
  const Group& left() const { return *left_; }
  const Group& right() const { return *right_; }

 private:
  Label* title_;
  Group* left_;
  Group* right_;
};

}  // namespace platform
