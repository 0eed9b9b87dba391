#pragma once
// The simple HTML that text areas, rich text and web pages carry, and the
// cleaning of text that came from outside before it reaches a terminal.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HtmlText {
 public:
  struct Link {
    std::string href;
    std::string text;  // plain text of the link
  };

  // Tags dropped (with what script, style, title and head hold); <br>, <p>,
  // </p>, <li> and block ends as line breaks, lines trimmed, blank lines
  // dropped; &#NNN; &#xHH; &amp; &lt; &gt; &quot; &apos; &nbsp; decoded.
  static std::string toPlainText(std::string_view html);
  // The character references decoded, markup kept.
  static std::string decodeEntities(std::string_view text);
  // The <a href> links in order.
  static std::vector<Link> links(std::string_view html);
  // For printing text from outside: tag-like markup removed, control
  // characters (C0 but '\n', DEL, C1, escape sequences) dropped, tabs as
  // blanks, invalid UTF-8 as '?'.
  static std::string clean(std::string_view text);
  // clean(), with line breaks as blanks too.
  static std::string cleanLine(std::string_view text);
};

}  // namespace platform
