#pragma once
// Two navigators side by side: first (the menu pane) and second (the content
// pane). The text view prints the first only while it is shown (not 0 wide).
// The content pane is as wide and high as the split screen (the menu pane
// keeps the width it is given; moving the content pane aside is the owner's).
#include <memory>

#include "platform/ui/Group.h"
#include "platform/ui/ScreenNavigator.h"

namespace platform {

class SplitScreen : public Group {
 public:
  SplitScreen(std::string id, std::unique_ptr<ScreenNavigator> first, std::unique_ptr<ScreenNavigator> second);

  ScreenNavigator& first() { return *first_; }
  ScreenNavigator& second() { return *second_; }
  const ScreenNavigator& first() const { return *first_; }
  const ScreenNavigator& second() const { return *second_; }

  void updateDisplayList(double width, double height) override;

 private:
  ScreenNavigator* first_;
  ScreenNavigator* second_;
};

}  // namespace platform
