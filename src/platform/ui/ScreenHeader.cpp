/*
 * Builds the title and two horizontal groups as children, keeping plain pointers to them.
 */
#include "platform/ui/ScreenHeader.h"

namespace platform {

ScreenHeader::ScreenHeader() : Component("header") {
  title_ = &add<Label>("titleDisplay");
  left_ = &add<Group>("navigationGroup", Group::Layout::Horizontal);
  right_ = &add<Group>("actionGroup", Group::Layout::Horizontal);
}

}  // namespace platform
