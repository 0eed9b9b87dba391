/*
 * Gives both navigators to the group as children, keeps plain pointers to them, and passes the
 * layout size to the second alone.
 */
#include "platform/ui/SplitScreen.h"

namespace platform {

SplitScreen::SplitScreen(std::string id, std::unique_ptr<ScreenNavigator> first, std::unique_ptr<ScreenNavigator> second)
    : Group(std::move(id), Layout::Horizontal) {
  first_ = &addChild(std::move(first));
  second_ = &addChild(std::move(second));
}

void SplitScreen::updateDisplayList(double width, double height) { second_->setLayoutSize(width, height); }

}  // namespace platform
