#pragma once
// UTF-8 text: reading bytes as text, and counting and cutting it by characters
// (code points), never inside one.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The bytes read as UTF-8 the way text decoders do (the WHATWG decoder): each
// maximal subpart of a sequence that is no UTF-8 (a stray byte, an overlong
// form, an encoded surrogate, a code point past U+10FFFF, a sequence cut short)
// becomes one U+FFFD, and everything else is kept as it is. Linear in bytes.
std::string decodeUtf8(std::string_view bytes);
// Whether bytes are UTF-8 throughout, so that decodeUtf8 would keep them whole.
bool isUtf8(std::string_view bytes);

inline bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The number of characters in text.
inline std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += !isUtf8Continuation(c);
  return n;
}

// The byte length of the first n characters of text (all of it when shorter).
inline std::size_t utf8PrefixBytes(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < n; ++count) {
    ++i;
    while (i < text.size() && isUtf8Continuation(text[i])) ++i;
  }
  return i;
}

}  // namespace platform
