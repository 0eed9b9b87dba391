/*
 * Checks decodeUtf8 and isUtf8 against one table of byte strings. A row holds only the input and
 * the expected text; whether the input is valid follows from comparing the two. The decoder's
 * output is fed back to isUtf8, so the two functions are also held to each other.
 */
#include "platform/data/Utf8.h"

#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

#define FFFD "\xEF\xBF\xBD"

// Bytes and the text a UTF-8 decoder makes of them: one U+FFFD for each
// maximal subpart of a bad sequence, the byte that ended it read afresh.
struct DecodeCase {
  const char* what;
  // A std::string, since a row may hold a NUL; "a\0b" is built with its length, 3.
  std::string bytes;
  std::string text;
};

// Literals are split where a hex digit follows an escape: "\x80b" would read as one escape.
const DecodeCase kDecodeCases[] = {
    {"empty", "", ""},
    {"ASCII and NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"the edges that are characters", "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",
     "\xC2\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
    {"Latin-1 e acute", "Caf\xE9 Rouge", "Caf" FFFD " Rouge"},
    {"Latin-1 at the end", "caf\xE9", "caf" FFFD},
    {"a lone continuation byte", "a\x80" "b\xBF\xBF", "a" FFFD "b" FFFD FFFD},
    {"bytes that never begin a character", "\xC0\xC1\xF5\xF8\xFF", FFFD FFFD FFFD FFFD FFFD},
    {"overlong slash, two bytes", "\xC0\xAF", FFFD FFFD},
    {"overlong slash, three bytes", "\xE0\x80\xAF", FFFD FFFD FFFD},
    {"overlong slash, four bytes", "\xF0\x80\x80\xAF", FFFD FFFD FFFD FFFD},
    {"surrogates encoded in UTF-8", "\xED\xA0\x80\xED\xBF\xBF", FFFD FFFD FFFD FFFD FFFD FFFD},
    {"past U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
    {"cut short at the end", "x\xF0\x9F\x98", "x" FFFD},
    {"cut short before ASCII", "\xE2\x82" "a\xF0\x9F" "b\xC3" "c", FFFD "a" FFFD "b" FFFD "c"},
    {"cut short before another lead", "\xE2\xC3\xA9", FFFD "\xC3\xA9"},
};

TEST(Utf8Test, DecodesAsTextDecodersDo) {
  for (const DecodeCase& c : kDecodeCases) {
    EXPECT_EQ(decodeUtf8(c.bytes), c.text) << c.what;
    // Decoding changes a string exactly when part of it is malformed.
    EXPECT_EQ(isUtf8(c.bytes), c.bytes == c.text) << c.what;
    EXPECT_TRUE(isUtf8(decodeUtf8(c.bytes))) << c.what;
  }
}

}  // namespace
}  // namespace platform
