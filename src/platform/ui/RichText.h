#pragma once
// A rich-text field showing simple HTML (font face, colour, size, bold, links).
// A tap on a link with an "event:" target dispatches LinkEvent::LINK from the
// field (bubbling) and opens nothing. Its font settings are styles as Label's.
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/HtmlText.h"

namespace platform {

class RichText : public Component {
 public:
  explicit RichText(std::string id = "") : Component(std::move(id)) {}

  void setHtmlText(std::string html);
  const std::string& htmlText() const { return htmlText_; }
  // Plain form of the HTML (HtmlText::toPlainText).
  const std::string& text() const { return plain_; }
  const std::vector<HtmlText::Link>& links() const { return links_; }

  bool multiline() const { return multiline_; }
  void setMultiline(bool m) { multiline_ = m; }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool w) { wordWrap_ = w; }
  // Sizes itself to its text from its left edge.
  bool autoSize() const { return autoSize_; }
  void setAutoSize(bool a) { autoSize_ = a; }

  // The visitor taps link i: false when there is no such link or the field is
  // not shown or disabled.
  bool tapLink(std::size_t i);

 private:
  std::string htmlText_;
  std::string plain_;
  std::vector<HtmlText::Link> links_;
  bool multiline_ = false;
  bool wordWrap_ = false;
  bool autoSize_ = false;
};

}  // namespace platform
