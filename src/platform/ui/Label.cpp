/*
 * Estimates a label's size from its text and styles alone, without measuring real glyphs.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Utf8.h"

namespace platform {

double Label::fontSize() const { return getStyle("fontSize").toNumber().value_or(14); }

bool Label::bold() const { return getStyle("fontWeight").toText() == "bold"; }

double Label::measuredHeight() const {
  if (text_.empty()) return 0;
  // "a\nb" has one break, so two lines; at size 14 each is round(16.8) = 17 high, 34 together.
  auto lines = 1 + std::count(text_.begin(), text_.end(), '\n');
  return static_cast<double>(lines) * std::round(fontSize() * 1.2);
}

double Label::measuredWidth() const {
  std::size_t longest = 0, run = 0;
  for (char c : text_) {
    if (c == '\n') {
      longest = std::max(longest, run);
      run = 0;
    } else if (!isUtf8Continuation(c)) {
      // A multi-byte character counts once, by its first byte.
      ++run;
    }
  }
  // The last line has no '\n' to close it, so it is compared here.
  longest = std::max(longest, run);
  return std::ceil(static_cast<double>(longest) * fontSize() * 0.5);
}

}  // namespace platform
