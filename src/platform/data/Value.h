#pragma once
// A dynamically typed value as records, JSON and SQL rows carry it: null, bool,
// 64-bit integer, real, text, date, list or record. Lists and records are held
// by shared pointer, so copying a Value shares them (identity matters).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Record;
class Value;
using RecordPtr = std::shared_ptr<Record>;
using ValueList = std::vector<Value>;
using ValueListPtr = std::shared_ptr<ValueList>;

// An instant, in milliseconds since the Unix epoch.
struct Date {
  std::int64_t ms = 0;
  friend bool operator==(const Date&, const Date&) = default;
  friend auto operator<=>(const Date&, const Date&) = default;
};

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string, Date, ValueListPtr, RecordPtr>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(Date d) : v_(d) {}
  Value(ValueListPtr l) : v_(std::move(l)) {}
  Value(RecordPtr r) : v_(std::move(r)) {}
  Value(ValueList l) : v_(std::make_shared<ValueList>(std::move(l))) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isReal() const { return std::holds_alternative<double>(v_); }
  bool isNumber() const { return isInt() || isReal(); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isDate() const { return std::holds_alternative<Date>(v_); }
  bool isList() const { return std::holds_alternative<ValueListPtr>(v_) && std::get<ValueListPtr>(v_); }
  bool isRecord() const { return std::holds_alternative<RecordPtr>(v_) && std::get<RecordPtr>(v_); }

  // Exact accessors: the stored value when it has that kind, else the fallback.
  bool asBool(bool fallback = false) const;
  std::int64_t asInt(std::int64_t fallback = 0) const;       // integers only
  double asReal(double fallback = 0) const;                  // integers and reals
  const std::string& asText() const;                         // empty text unless text
  std::optional<Date> asDate() const;
  const ValueListPtr& asList() const;                        // null unless a list
  const RecordPtr& asRecord() const;                         // null unless a record

  // Lenient readings. toInteger: an integer, an integral real, or a text that is
  // wholly a decimal integer (surrounding blanks allowed); nothing otherwise.
  std::optional<std::int64_t> toInteger() const;
  // toLeadingInteger: the integer a number or text starts with ("7 pm" gives 7).
  std::optional<std::int64_t> toLeadingInteger() const;
  // toNumber: a number, or a text that is wholly a decimal number.
  std::optional<double> toNumber() const;
  // Text form: text as is, numbers in shortest decimal form, bool "true"/"false",
  // null "", a list of one element that element's text form, others joined by ",".
  std::string toText() const;
  // true for true, non-zero numbers, non-empty text, dates, lists and records.
  bool truthy() const;

  const Storage& storage() const { return v_; }
  friend bool operator==(const Value& a, const Value& b);  // records and lists by identity

 private:
  Storage v_;
};

}  // namespace platform
