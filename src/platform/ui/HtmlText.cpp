/*
 * Turns simple HTML into plain text and strips markup and control characters from text, by
 * scanning for tags rather than building a tree. toPlainText() and clean() both take out tags with
 * tagAt() first and decode references afterwards, so an escaped "&lt;b&gt;" ends as the visible
 * text "<b>" and is not removed as a tag. links() finds anchors with the same tagAt(), reads their
 * href with attribute() and passes their content through toPlainText(). Malformed input raises no
 * error: what is not recognised as a tag or reference stays as text.
 */
#include "platform/ui/HtmlText.h"

#include <cctype>
#include <cstdint>
#include <optional>

namespace platform {
namespace {

// Works byte by byte and keeps the length, so an offset found in the lowered copy is also valid in
// the original. attribute(), toPlainText() and links() depend on this.
std::string lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
  // Zero, surrogates and values beyond Unicode become U+FFFD, so the output stays valid UTF-8. As
  // an example of the encoding below, 0xE9 gives the bytes C3 A9.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A character reference at text[i] ('&'): its decoded form and length.
std::optional<std::pair<std::string, std::size_t>> reference(std::string_view text, std::size_t i) {
  auto semi = text.find(';', i);
  // Limits the body to 11 characters, so an '&' in running text is not paired with a semicolon far
  // behind it.
  if (semi == std::string_view::npos || semi - i > 12) return std::nullopt;
  std::string_view body = text.substr(i + 1, semi - i - 1);
  std::string out;
  if (body.size() >= 2 && body[0] == '#') {
    bool hexForm = body[1] == 'x' || body[1] == 'X';
    std::string_view digits = body.substr(hexForm ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t cp = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (hexForm && c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (hexForm && c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      cp = cp * (hexForm ? 16 : 10) + static_cast<std::uint32_t>(d);
      // Holds a too large value at 0x110000 after each digit. The next multiplication by 16 then
      // still fits 32 bits, however many digits follow, and appendUtf8() turns the result into
      // U+FFFD.
      if (cp > 0x10FFFF) cp = 0x110000;
    }
    appendUtf8(out, cp);
  } else {
    // Names match in lower case only, and nbsp becomes an ordinary blank. For an unknown name the
    // caller copies the '&' as it stands.
    static const std::pair<std::string_view, std::string_view> named[] = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    bool found = false;
    for (auto& [name, value] : named)
      if (body == name) {
        out = value;
        found = true;
      }
    if (!found) return std::nullopt;
  }
  // The length counts both '&' and ';': for "&lt;" semi - i is 3 and the result is 4.
  return std::make_pair(out, semi - i + 1);
}

// The tag at html[i] ('<'): its lower-case name ("/p" for an end tag), the
// whole tag text and its length; nothing when '<' does not start a tag.
struct Tag {
  std::string name;
  // A view into the html given to tagAt(), valid only as long as that text lives.
  std::string_view text;
};
std::optional<Tag> tagAt(std::string_view html, std::size_t i) {
  if (i + 1 >= html.size()) return std::nullopt;
  char next = html[i + 1];
  // Keeps comparisons such as "a < b" or "1<2" as text.
  if (!(std::isalpha(static_cast<unsigned char>(next)) || next == '/' || next == '!' || next == '?')) return std::nullopt;
  auto close = html.find('>', i);
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view text = html.substr(i, close - i + 1);
  std::size_t n = 1;
  if (n < text.size() && text[n] == '/') ++n;
  std::size_t start = n;
  while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '!' || text[n] == '-')) ++n;
  std::string name = lower(text.substr(start, n - start));
  // The name ends at the first character outside the set above, so "<BR/>" gives "br" and "</P>"
  // gives "/p".
  if (text[1] == '/') name = "/" + name;
  return Tag{name, text};
}

bool isBlock(const std::string& name) {
  // Names are spelled as tagAt() returns them. Neighbouring tags such as "</p><p>" give two line
  // breaks, and tidyLines() drops the blank line between them.
  static const char* blocks[] = {"br", "p", "/p", "div", "/div", "li", "/li", "tr", "/tr", "ul", "/ul", "ol",
                                 "/ol", "h1", "/h1", "h2", "/h2", "h3", "/h3", "h4", "/h4", "h5", "/h5",
                                 "h6", "/h6", "table", "/table", "blockquote", "/blockquote", "title", "/title"};
  for (auto* b : blocks)
    if (name == b) return true;
  return false;
}

// The value of attribute attr in a tag's text, quoted or not.
std::string attribute(std::string_view tag, std::string_view attr) {
  // The name is searched in the lowered copy, so attr must be lower case; the value is cut from
  // the original tag and keeps its case.
  std::string low = lower(tag);
  std::size_t pos = 0;
  while ((pos = low.find(attr, pos)) != std::string::npos) {
    // Requires a blank before the name, so "data-href" is not taken for "href"; the '=' test below
    // rules out "hreflang".
    bool boundary = pos > 0 && std::isspace(static_cast<unsigned char>(low[pos - 1]));
    std::size_t j = pos + attr.size();
    while (j < low.size() && std::isspace(static_cast<unsigned char>(low[j]))) ++j;
    if (boundary && j < low.size() && low[j] == '=') {
      ++j;
      while (j < low.size() && std::isspace(static_cast<unsigned char>(low[j]))) ++j;
      if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
        auto end = tag.find(tag[j], j + 1);
        if (end == std::string_view::npos) return {};
        return HtmlText::decodeEntities(tag.substr(j + 1, end - j - 1));
      }
      auto end = j;
      while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
      return HtmlText::decodeEntities(tag.substr(j, end - j));
    }
    pos += attr.size();
  }
  return {};
}

// Lines trimmed of blanks at their ends, blank lines dropped.
std::string tidyLines(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  // When the text ends in a line break, one last empty line is read and dropped; start then passes
  // the size and ends the loop.
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) {
      if (!out.empty()) out += '\n';
      out += line;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string HtmlText::decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      if (auto ref = reference(text, i)) {
        out += ref->first;
        // Jumps over the whole reference, so decoded text is not decoded again: "&amp;lt;" gives
        // "&lt;", not "<".
        i += ref->second;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

std::string HtmlText::toPlainText(std::string_view html) {
  std::string raw;
  for (std::size_t i = 0; i < html.size();) {
    if (html[i] == '<') {
      // Comes before tagAt(), which would end the comment at its first '>'. An unclosed comment
      // drops the rest.
      if (html.compare(i, 4, "<!--") == 0) {
        auto end = html.find("-->", i + 4);
        i = end == std::string_view::npos ? html.size() : end + 3;
        continue;
      }
      if (auto tag = tagAt(html, i)) {
        i += tag->text.size();
        if (tag->name == "script" || tag->name == "style" || tag->name == "title" || tag->name == "head") {
          std::string low = lower(html.substr(i));
          auto end = low.find("</" + tag->name);
          // Stops in front of the end tag, which the next round reads as an ordinary tag. With no
          // end tag the rest of the text is dropped.
          i = end == std::string::npos ? html.size() : i + end;
          continue;
        }
        if (isBlock(tag->name)) raw += '\n';
        continue;
      }
    }
    raw += html[i++];
  }
  // Tidying comes last so that blanks and line breaks decoded from references are trimmed too.
  return tidyLines(decodeEntities(raw));
}

std::vector<HtmlText::Link> HtmlText::links(std::string_view html) {
  std::vector<Link> out;
  for (std::size_t i = 0; i < html.size(); ++i) {
    if (html[i] != '<') continue;
    auto tag = tagAt(html, i);
    if (!tag || tag->name != "a") continue;
    std::size_t contentStart = i + tag->text.size();
    std::string low = lower(html.substr(contentStart));
    auto end = low.find("</a");
    // An anchor that is not closed takes the rest of the html as its content.
    std::string_view content = html.substr(contentStart, end == std::string::npos ? std::string_view::npos : end);
    std::string text = toPlainText(content);
    for (auto& c : text)
      if (c == '\n') c = ' ';
    out.push_back({attribute(tag->text, "href"), text});
    // The loop's ++i then lands on the first character of the content, so an anchor inside it is
    // found as well.
    i = contentStart - 1;
  }
  return out;
}

std::string HtmlText::clean(std::string_view text) {
  // Markup first, then references (which may spell control characters), then controls.
  std::string stripped;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (auto tag = tagAt(text, i)) {
        // Unlike in toPlainText(), a tag leaves no line break and the content of a script stays:
        // "a<br>b" gives "ab".
        i += tag->text.size();
        continue;
      }
    }
    stripped += text[i++];
  }
  std::string decoded = decodeEntities(stripped);
  std::string out;
  out.reserve(decoded.size());
  const auto* s = reinterpret_cast<const unsigned char*>(decoded.data());
  std::size_t n = decoded.size();
  for (std::size_t i = 0; i < n;) {
    unsigned char c = s[i];
    if (c < 0x80) {
      // A carriage return is dropped like other control bytes, so "a\r\nb" becomes "a\nb".
      if (c == '\n') out += '\n';
      else if (c == '\t') out += ' ';
      else if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    std::uint32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    // The length is tested first so that the loop below cannot read past the end. For E2 82 AC it
    // builds 0x2, 0x82 and then 0x20AC.
    bool valid = len > 0 && i + len <= n;
    for (std::size_t k = 1; valid && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) valid = false;
      else cp = cp << 6 | (s[i + k] & 0x3F);
    }
    // Rejects surrogates and overlong forms, such as E0 80 AF, which would spell '/' in three
    // bytes.
    if (valid && ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      valid = false;
    if (!valid) {
      out += '?';
      ++i;
      continue;
    }
    // These are well-formed but steer the display: C1 controls, bidirectional overrides and
    // isolates, and the line and paragraph separators. They vanish without a '?'.
    bool control = (cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) ||
                   cp == 0x2028 || cp == 0x2029;
    if (!control) out.append(decoded, i, len);
    i += len;
  }
  return out;
}

std::string HtmlText::cleanLine(std::string_view text) {
  std::string out = clean(text);
  for (auto& c : out)
    if (c == '\n') c = ' ';
  return out;
}

}  // namespace platform
