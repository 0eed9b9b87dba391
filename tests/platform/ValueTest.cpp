/*
 * Pins down how a Value converts to integers, numbers, text and truth, how two Values compare, and
 * how a Record orders its fields. The conversions are checked from tables that pair an input with
 * its expected reading, where nullopt means there is none. toInteger wants a whole number,
 * toLeadingInteger also settles for the start of a text, and toNumber takes a complete decimal
 * text.
 */
#include "platform/data/Value.h"

#include <cmath>
#include <optional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/Record.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

struct IntegerCase {
  Value value;
  std::optional<std::int64_t> whole;    // toInteger
  std::optional<std::int64_t> leading;  // toLeadingInteger
};

TEST(ValueTest, IntegerReadings) {
  // The leading form drops a fraction toward zero, so -7.9 gives -7. 9223372036854775808 is one
  // more than the largest signed 64-bit integer, so both forms refuse it rather than wrap or
  // clamp.
  const IntegerCase cases[] = {
      {7, 7, 7},
      {7.0, 7, 7},
      {7.9, std::nullopt, 7},
      {-7.9, std::nullopt, -7},
      {1e300, std::nullopt, std::nullopt},
      {std::nan(""), std::nullopt, std::nullopt},
      {" 42 ", 42, 42},
      {"+3", 3, 3},
      {"-3", -3, -3},
      {"7 pm", std::nullopt, 7},
      {"pm 7", std::nullopt, std::nullopt},
      {"4.5", std::nullopt, 4},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {true, std::nullopt, std::nullopt},
      {nullptr, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.toInteger(), c.whole) << c.value.toText();
    EXPECT_EQ(c.value.toLeadingInteger(), c.leading) << c.value.toText();
  }
}

TEST(ValueTest, NumberReadingAcceptsOnlyWholeDecimalTexts) {
  // Surrounding spaces are accepted, but hexadecimal, inf and nan are not; 1e400 is refused
  // because it overflows a double.
  const std::pair<Value, std::optional<double>> cases[] = {
      {3, 3.0},          {2.5, 2.5},         {" 29.95 ", 29.95},   {"-90.06", -90.06},
      {"+1.5", 1.5},     {".5", 0.5},        {"1e3", 1000.0},      {"inf", std::nullopt},
      {"nan", std::nullopt}, {"0x10", std::nullopt}, {"1.2.3", std::nullopt}, {"12 km", std::nullopt},
      {"", std::nullopt}, {"1e400", std::nullopt}, {false, std::nullopt},
  };
  for (const auto& [value, number] : cases) EXPECT_EQ(value.toNumber(), number) << value.toText();
}

TEST(ValueTest, TextFormAndTruth) {
  const std::pair<Value, std::string> texts[] = {
      {7, "7"},
      {0.1, "0.1"},
      {3.0, "3"},
      {-90.062853, "-90.062853"},
      {true, "true"},
      {nullptr, ""},
      {ValueList{"only"}, "only"},
      {ValueList{1, "b", 2.5}, "1,b,2.5"},
      {ValueList{}, ""},
  };
  for (const auto& [value, text] : texts) EXPECT_EQ(value.toText(), text);

  // Unlike the number 0, the text "0" is true, as are an empty list and an empty record.
  for (const Value& v : {Value(true), Value(1), Value(0.5), Value("0"), Value(ValueList{}), Value(Record::make())})
    EXPECT_TRUE(v.truthy()) << v.toText();
  for (const Value& v : {Value(), Value(false), Value(0), Value(0.0), Value("")}) EXPECT_FALSE(v.truthy()) << v.toText();
}

TEST(ValueTest, RecordsAndListsCompareByIdentity) {
  auto record = Record::make({{"id", 1}});
  EXPECT_EQ(Value(record), Value(record));
  // The copy has the same fields but is another object, so it compares unequal.
  EXPECT_NE(Value(record), Value(record->shallowCopy()));
  EXPECT_NE(Value(ValueList{1}), Value(ValueList{1}));
  EXPECT_NE(Value(1), Value(1.0));
}

TEST(ValueTest, RecordKeepsFieldOrderAndReplacesInPlace) {
  Record record{{"b", 1}, {"a", 2}};
  record.set("c", 3);
  // The key b keeps its first place and takes the new value, while c was added at the end.
  record.set("b", "one");
  EXPECT_TRUE(record.remove("a"));
  EXPECT_FALSE(record.remove("a"));
  EXPECT_THAT(record.fields(), ElementsAre(Pair("b", Value("one")), Pair("c", Value(3))));
  EXPECT_TRUE(record.get("missing").isNull());
}

}  // namespace
}  // namespace platform
