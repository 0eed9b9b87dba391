#include "platform/data/Utf8.h"

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// What begins at bytes[at]: a whole character of `length` bytes, or, when
// none does, the maximal subpart of `length` bytes (at least 1) that one
// U+FFFD stands for; the byte after it is read afresh.
struct Sequence {
  std::size_t length;
  bool valid;
};

Sequence sequenceAt(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return {1, true};
  // The continuation bytes that may follow, and the range of the first one,
  // which rules out overlong forms, surrogates and code points past U+10FFFF.
  std::size_t needed = 0;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    return {1, false};
  }
  for (std::size_t length = 1; length <= needed; ++length) {
    if (at + length == bytes.size()) return {length, false};
    const auto next = static_cast<unsigned char>(bytes[at + length]);
    if (next < lower || next > upper) return {length, false};
    lower = 0x80, upper = 0xBF;
  }
  return {needed + 1, true};
}

// The end of the run of ASCII bytes that begins at bytes[at].
std::size_t asciiRunEnd(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
  return at;
}

}  // namespace

std::string decodeUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t kept = 0;  // bytes before this are in text
  for (std::size_t at = asciiRunEnd(bytes, 0); at < bytes.size(); at = asciiRunEnd(bytes, at)) {
    const Sequence sequence = sequenceAt(bytes, at);
    if (!sequence.valid) {
      text.append(bytes.substr(kept, at - kept));
      text.append(kReplacement);
      kept = at + sequence.length;
    }
    at += sequence.length;
  }
  text.append(bytes.substr(kept));
  return text;
}

bool isUtf8(std::string_view bytes) {
  for (std::size_t at = asciiRunEnd(bytes, 0); at < bytes.size(); at = asciiRunEnd(bytes, at)) {
    const Sequence sequence = sequenceAt(bytes, at);
    if (!sequence.valid) return false;
    at += sequence.length;
  }
  return true;
}

}  // namespace platform
