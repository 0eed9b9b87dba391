#pragma once
// A multi-line text area that grows with its text: after its text is set
// (plainly or as HTML) it waits for the next render, then drops any fixed
// height in lines, so its height becomes that of its whole text. Several
// assignments before one render lead to one change, at that render.
#include <string>

#include "platform/events/Subscription.h"
#include "platform/ui/TextArea.h"

namespace guide {

class ResizableTextArea : public platform::TextArea {
 public:
  using TextArea::TextArea;

  void setText(std::string text) override;
  void setHtmlText(std::string html);

 private:
  void sizeAtNextRender();

  bool waiting_ = false;
  platform::Subscription nextRender_;
};

}  // namespace guide
