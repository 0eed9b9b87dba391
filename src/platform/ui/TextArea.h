#pragma once
// A multi-line text, editable like a TextInput, that can also show simple
// HTML: setHtmlText() keeps the markup and text() becomes its plain form
// (HtmlText::toPlainText: tags dropped, <br> and paragraphs as line breaks,
// numeric and the basic named character references decoded). Sizing to the
// content: heightInLines NaN (the default) measures the whole text at the
// current width; a number fixes the height to that many lines.
#include <cmath>
#include <string>

#include "platform/ui/TextInput.h"

namespace platform {

class TextArea : public TextInput {
 public:
  using TextInput::TextInput;

  void setText(std::string text) override;
  void setHtmlText(std::string html);
  const std::string& htmlText() const { return htmlText_; }

  double heightInLines() const { return heightInLines_; }
  void setHeightInLines(double lines) { heightInLines_ = lines; invalidateDisplayList(); }

  double fontSize() const;
  // Wrapped lines of text() at the current width (at least 1 for non-empty text).
  int lineCount() const;
  // Height of the whole text at the current width: lines x round(fontSize x 1.2) + 8.
  double contentHeight() const;
  double measuredHeight() const override;

 private:
  std::string htmlText_;
  double heightInLines_ = std::nan("");
};

}  // namespace platform
