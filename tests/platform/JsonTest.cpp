#include "platform/json/Json.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/data/Record.h"

namespace platform {
namespace {

TEST(JsonTest, InvalidJsonIsAnErrorValue) {
  for (const char* text : {"", "{", "[1,]", "{'a':1}", "nul", "[1] x", "\"\xff\"", "<html>"}) {
    auto result = parseJson(text);
    EXPECT_FALSE(result.ok) << text;
    EXPECT_TRUE(result.value.isNull()) << text;
    EXPECT_FALSE(result.error.empty()) << text;
  }
}

TEST(JsonTest, NestingIsBoundedSoThatNoFeedExhaustsTheStack) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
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

TEST(JsonTest, ObjectsKeepKeyOrderAndNumbersTheirKind) {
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
  EXPECT_EQ(toJson(Value(Date{1700000000000})), "1700000000000");
  EXPECT_EQ(toJson(Value(std::string("bad \xff byte"))), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace platform
