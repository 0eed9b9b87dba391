#pragma once
// Counting and cutting UTF-8 text by characters (code points), never inside one.
#include <cstddef>
#include <string_view>

namespace platform {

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
