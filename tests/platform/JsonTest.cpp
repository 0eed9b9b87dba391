/*
 * Checks how parseJson turns text into values and how toJson writes them back. A failed parse
 * gives a null value and a filled error text, so ok has to be read before the value is used.
 * Damage to a character inside a string is repaired, while broken structure fails the whole text.
 * Records keep their keys in the order of first appearance, and toJson writes in that same order.
 */
#include "platform/json/Json.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/data/Record.h"

namespace platform {
namespace {

TEST(JsonTest, InvalidJsonIsAnErrorValue) {
  // Two of these hold surrogate escapes and must still fail: one has two hex digits for four, the
  // other stands in a string without an end. A bare FF byte outside a string is not repaired
  // either.
  for (const char* text : {"", "{", "[1,]", "{'a':1}", "nul", "[1] x", "<html>", "[\"\\uD8\"]", "\"\\uD800", "\xff"}) {
    auto result = parseJson(text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_TRUE(result.value.isNull()) << text;
    EXPECT_FALSE(result.error.empty()) << text;
  }
}

TEST(JsonTest, NestingIsBoundedSoThatNoFeedExhaustsTheStack) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 512 levels are accepted and 513 are not. The million levels must be refused without descending
  // into them all, or the stack could run out in the test itself.
  EXPECT_TRUE(parseJson(nested(512)).ok);
  for (std::size_t depth : {513u, 1'000'000u}) {
    auto result = parseJson(nested(depth));
    EXPECT_FALSE(result.ok) << depth;
    EXPECT_TRUE(result.value.isNull()) << depth;
  }
}

TEST(JsonTest, RepeatedKeysKeepTheirFirstPlaceAndTakeTheLastValue) {
  auto result = parseJson(R"([{"a":1,"b":2,"a":{"c":3}},{},{"b":[]}])");
  ASSERT_TRUE(result.ok);
  const auto& rows = *result.value.asList();
  ASSERT_EQ(rows.size(), 3u);
  const auto& first = rows[0].asRecord();
  ASSERT_EQ(first->size(), 2u);
  EXPECT_EQ(first->fields()[0].first, "a");
  EXPECT_EQ(first->get("a").asRecord()->get("c").asInt(), 3);
  EXPECT_EQ(first->get("b").asInt(), 2);
  EXPECT_EQ(rows[1].asRecord()->size(), 0u);
  EXPECT_TRUE(rows[2].asRecord()->get("b").asList()->empty());
}

// Objects small and large, one after the other at the same depth, each key
// given twice: the second time, after all the others, with the value kept.
TEST(JsonTest, ObjectsOfManyKeysKeepTheRuleForARepeatedKey) {
  const std::size_t sizes[] = {3, 8, 9, 20'000, 2, 9, 20'000};
  std::string text = "[";
  for (std::size_t n : sizes) {
    text += text.size() > 1 ? ",{" : "{";
    // For n = 2 the two loops write {"k0":0,"k1":0,"k0":1,"k1":2}: a comma always follows an entry
    // of the first pass, and the last entry of the second closes the object. Field i must end as i
    // + 1; a 0 would mean that the first value stayed.
    for (std::size_t i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":0,";
    for (std::size_t i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i + 1) + (i + 1 < n ? "," : "}");
  }
  text += "]";
  auto result = parseJson(text);
  ASSERT_TRUE(result.ok);
  const auto& rows = *result.value.asList();
  ASSERT_EQ(rows.size(), std::size(sizes));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& fields = rows[r].asRecord()->fields();
    ASSERT_EQ(fields.size(), sizes[r]) << "object " << r;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      ASSERT_EQ(fields[i].first, "k" + std::to_string(i)) << "object " << r;
      ASSERT_EQ(fields[i].second.asInt(), static_cast<std::int64_t>(i + 1)) << "object " << r << " key " << i;
    }
  }
}

// Two objects in a row with the same keys, each indexed while it is read:
// the second, in another order and with a key given twice, is read by its own
// fields alone.
TEST(JsonTest, AnObjectsKeyIndexIsItsOwn) {
  std::string text = "[{";
  auto field = [&text](int key, const std::string& value) {
    text.append(text.back() == '{' ? "\"k" : ",\"k").append(std::to_string(key)).append("\":").append(value);
  };
  for (int i = 0; i < 10; ++i) field(i, "0");
  text += "},{";
  for (int i = 9; i >= 0; --i) field(i, std::to_string(i));
  // k9 opened this object with 9 and comes again at the end: it keeps place 0 and takes "last".
  // Were the first object's index still in use, k9 would be looked up at place 9, where this
  // object has k0.
  field(9, "\"last\"");
  text += "}]";
  auto result = parseJson(text);
  ASSERT_TRUE(result.ok);
  const auto& fields = result.value.asList()->at(1).asRecord()->fields();
  ASSERT_EQ(fields.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fields[i].first, std::string("k").append(std::to_string(9 - i)));
  EXPECT_EQ(fields[0].second.asText(), "last");
  EXPECT_EQ(fields[9].second.asInt(), 0);
}

#define FFFD "\xEF\xBF\xBD"

// A bad byte, or an escape of a surrogate without its other half, costs one
// character: it reads as U+FFFD, in a key as in a value, and the rest stands.
TEST(JsonTest, ABadCharacterBecomesTheReplacementCharacter) {
  // Each bad byte counts by itself, so the five bytes of the second case give five replacements. A
  // high surrogate without a low one after it is replaced alone, and the A or the full pair that
  // follows is read as usual.
  const struct {
    const char* json;
    std::string text;
  } cases[] = {
      {"[\"Caf\xE9\"]", "Caf" FFFD},
      {"[\"\xC0\xAF\xED\xA0\x80\"]", FFFD FFFD FFFD FFFD FFFD},
      {R"(["a\uD800b"])", "a" FFFD "b"},
      {R"(["\udc00\ud800"])", FFFD FFFD},
      {R"(["\uD800\u0041"])", FFFD "A"},
      {R"(["\uD800\uD83D\uDE00"])", FFFD "\xF0\x9F\x98\x80"},
      {R"(["\uD83D\uDE00\uDE00"])", "\xF0\x9F\x98\x80" FFFD},
      {R"(["end\uDBFF"])", "end" FFFD},
      {R"(["\\uD800"])", "\\uD800"},
      {R"(["\"\uD800\"", "\\", "\uDFFF"])", "\"" FFFD "\""},
  };
  for (const auto& c : cases) {
    auto result = parseJson(c.json);
    ASSERT_TRUE(result.ok) << c.json;
    EXPECT_EQ(result.value.asList()->at(0).asText(), c.text) << c.json;
  }
  // The middle string is one escaped backslash; taking its closing quote as escaped would misplace
  // the start of the third.
  auto lastOfThree = parseJson(R"(["\"\uD800\"", "\\", "\uDFFF"])");
  EXPECT_EQ(lastOfThree.value.asList()->at(2).asText(), FFFD);
  auto key = parseJson("{\"\\uDC01\\u00e9\xE9\": 1, \"ok\": 2}");
  ASSERT_TRUE(key.ok);
  EXPECT_EQ(key.value.asRecord()->fields()[0].first, FFFD "\xC3\xA9" FFFD);
  EXPECT_EQ(key.value.asRecord()->get("ok").asInt(), 2);
}

TEST(JsonTest, ObjectsKeepKeyOrderAndNumbersTheirKind) {
  // 18446744073709551615 is 2^64 - 1, beyond the largest signed 64-bit integer, so it is read as a
  // real.
  auto result = parseJson(R"({"z":1,"a":{"m":2.5,"b":[true,null,"x"]},"big":18446744073709551615,"neg":-5})");
  ASSERT_TRUE(result.ok);
  const auto& root = result.value.asRecord();
  ASSERT_TRUE(root);
  std::string keys;
  for (const auto& [key, value] : root->fields()) keys += key + " ";
  EXPECT_EQ(keys, "z a big neg ");
  EXPECT_TRUE(root->get("z").isInt());
  EXPECT_TRUE(root->get("a").asRecord()->get("m").isReal());
  EXPECT_TRUE(root->get("big").isReal());
  EXPECT_EQ(root->get("neg").asInt(), -5);
  EXPECT_EQ(root->get("a").asRecord()->get("b").asList()->size(), 3u);
}

TEST(JsonTest, ToJsonWritesCompactTextInFieldOrder) {
  const std::string text = R"({"z":1,"a":{"m":2.5,"b":[true,null,"x"]}})";
  EXPECT_EQ(toJson(parseJson(text).value), text);
  // A date is written as its plain count of milliseconds, without quotes, so the text alone no
  // longer tells it from a number.
  EXPECT_EQ(toJson(Value(Date{1700000000000})), "1700000000000");
  EXPECT_EQ(toJson(Value(std::string("bad \xff byte"))), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace platform
