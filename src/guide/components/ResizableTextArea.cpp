#include "guide/components/ResizableTextArea.h"

#include <cmath>

namespace guide {

void ResizableTextArea::setText(std::string text) {
  TextArea::setText(std::move(text));
  sizeAtNextRender();
}

void ResizableTextArea::setHtmlText(std::string html) {
  TextArea::setHtmlText(std::move(html));
  sizeAtNextRender();
}

void ResizableTextArea::sizeAtNextRender() {
  if (waiting_) return;
  waiting_ = true;
  // The notice comes once; the handle is only dropped at the next wait or with this area.
  nextRender_ = onNextRender([this] {
    waiting_ = false;
    setHeightInLines(std::nan(""));
  });
}

}  // namespace guide
