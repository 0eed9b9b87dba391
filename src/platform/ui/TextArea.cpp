/*
 * Keeps markup beside its plain text and estimates the wrapped height from an average character
 * width, not from font metrics.
 */
#include "platform/ui/TextArea.h"

#include <algorithm>

#include "platform/data/Utf8.h"
#include "platform/ui/HtmlText.h"

namespace platform {

void TextArea::setText(std::string text) {
  // Typing arrives here too, through the virtual setText(), and so also drops the markup.
  htmlText_.clear();
  TextInput::setText(std::move(text));
}

void TextArea::setHtmlText(std::string html) {
  htmlText_ = std::move(html);
  // The base version is called by name because this class's own setText() would clear the markup
  // just stored.
  TextInput::setText(HtmlText::toPlainText(htmlText_));
}

double TextArea::fontSize() const { return getStyle("fontSize").toNumber().value_or(14); }

int TextArea::lineCount() const {
  const std::string& t = text();
  if (t.empty()) return 0;
  double w = width();
  // A character counts as half the font size wide: size 14 at width 148 gives 140 / 7 = 20 per
  // line. At width 8 or less, only line breaks count.
  double perLine = w > 8 ? std::max(1.0, std::floor((w - 8) / (fontSize() * 0.5))) : 0;
  int lines = 0;
  std::size_t start = 0;
  while (true) {
    auto end = t.find('\n', start);
    std::string_view para(t.data() + start, (end == std::string::npos ? t.size() : end) - start);
    const std::size_t chars = utf8Length(para);
    lines += perLine > 0 ? std::max(1, static_cast<int>(std::ceil(static_cast<double>(chars) / perLine))) : 1;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

double TextArea::contentHeight() const { return lineCount() * std::round(fontSize() * 1.2) + 8; }

double TextArea::measuredHeight() const {
  if (std::isnan(heightInLines_)) return contentHeight();
  return heightInLines_ * std::round(fontSize() * 1.2) + 8;
}

}  // namespace platform
