/*
 * Reads a Value's stored alternative either exactly or leniently. The exact accessors test the
 * variant and fall back when the kind differs; the lenient ones pass text through the helpers at
 * the top, which trim blanks and parse without regard to locale, and report failure as an empty
 * optional. Text form and truthiness are each settled by a visitor with one case per alternative.
 */
#include "platform/data/Value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/data/Record.h"

namespace platform {

namespace {

std::string_view trimBlanks(std::string_view s) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  auto first = s.find_first_not_of(blanks);
  // For text that is empty or all blanks, substr() would otherwise be given npos as its start and
  // throw.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// from_chars takes a leading '-' but not '+'.
std::string_view dropPlus(std::string_view s) {
  // A plus is dropped only when no second sign follows: "+5" becomes "5", while "+-5" stays whole
  // and fails to parse instead of reading as -5.
  return s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+' ? s.substr(1) : s;
}

// With truncate, 7.9 gives 7 and -7.9 gives -7; without it both give nothing, and only integral
// reals such as 7.0 pass.
std::optional<std::int64_t> realToInteger(double d, bool truncate) {
  if (!std::isfinite(d)) return std::nullopt;
  double whole = std::trunc(d);
  if (!truncate && whole != d) return std::nullopt;
  // 2^63 is exactly representable; anything from it up does not fit.
  if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) return std::nullopt;
  // The range check must come first, because casting a double that does not fit is undefined
  // behaviour.
  return static_cast<std::int64_t>(whole);
}

// The integer that s starts with; `whole` demands that nothing follows.
std::optional<std::int64_t> readInteger(std::string_view s, bool whole) {
  s = dropPlus(s);
  std::int64_t n = 0;
  // Parsing stops at the first character that is not a digit. For "7 pm", end points at the blank,
  // so the result is 7, or nothing when whole is set. A number too big for 64 bits sets ec and
  // also gives nothing.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || (whole && end != s.data() + s.size())) return std::nullopt;
  return n;
}

std::optional<double> readNumber(std::string_view s) {
  s = dropPlus(s);
  // The minus is skipped only for the check of the first character; from_chars below still gets
  // the signed text. "-.5" passes, "-inf" does not.
  std::string_view digits = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  // Decimal notation only: no "inf", "nan" or hexadecimal.
  if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.')) return std::nullopt;
  double d = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::string realText(double d) {
  char buf[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double: 0.1
  // gives "0.1" and 2.0 gives "2". That fits easily in 32 characters.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

bool Value::asBool(bool fallback) const {
  auto* b = std::get_if<bool>(&v_);
  return b ? *b : fallback;
}

std::int64_t Value::asInt(std::int64_t fallback) const {
  // A real is not converted, so a stored 3.0 yields the fallback; toInteger() would give 3.
  auto* i = std::get_if<std::int64_t>(&v_);
  return i ? *i : fallback;
}

double Value::asReal(double fallback) const {
  // Integers beyond 2^53 may be rounded here.
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return fallback;
}

const std::string& Value::asText() const {
  // The shared empty string keeps the returned reference valid when there is no text.
  static const std::string empty;
  auto* s = std::get_if<std::string>(&v_);
  return s ? *s : empty;
}

std::optional<Date> Value::asDate() const {
  if (auto* d = std::get_if<Date>(&v_)) return *d;
  return std::nullopt;
}

const ValueListPtr& Value::asList() const {
  static const ValueListPtr none;
  auto* l = std::get_if<ValueListPtr>(&v_);
  return l ? *l : none;
}

const RecordPtr& Value::asRecord() const {
  static const RecordPtr none;
  auto* r = std::get_if<RecordPtr>(&v_);
  return r ? *r : none;
}

std::optional<std::int64_t> Value::toInteger() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) return realToInteger(*d, false);
  if (auto* s = std::get_if<std::string>(&v_)) return readInteger(trimBlanks(*s), true);
  return std::nullopt;
}

std::optional<std::int64_t> Value::toLeadingInteger() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) return realToInteger(*d, true);
  // For text the reading ends at the decimal point, so "12.5" gives 12, whereas toInteger() gives
  // nothing.
  if (auto* s = std::get_if<std::string>(&v_)) return readInteger(trimBlanks(*s), false);
  return std::nullopt;
}

std::optional<double> Value::toNumber() const {
  // A stored NaN or infinity is returned as it is; only text is held to finite values.
  if (isNumber()) return asReal();
  if (auto* s = std::get_if<std::string>(&v_)) return readNumber(trimBlanks(*s));
  return std::nullopt;
}

std::string Value::toText() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return realText(d); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Date d) const { return std::to_string(d.ms); }
    std::string operator()(const ValueListPtr& list) const {
      std::string text;
      if (!list) return text;
      for (std::size_t i = 0; i < list->size(); ++i) {
        if (i) text += ',';
        // Nested lists recurse into the same separator, so [1, [2, 3]] gives "1,2,3". A null
        // element leaves an empty place: [1, null, 2] gives "1,,2".
        text += (*list)[i].toText();
      }
      return text;
    }
    // A record has no text form and reads as empty, like null.
    std::string operator()(const RecordPtr&) const { return {}; }
  };
  return std::visit(Visitor{}, v_);
}

bool Value::truthy() const {
  struct Visitor {
    bool operator()(std::monostate) const { return false; }
    bool operator()(bool b) const { return b; }
    bool operator()(std::int64_t i) const { return i != 0; }
    // NaN compares unequal to 0, so it needs its own test to count as false.
    bool operator()(double d) const { return d != 0 && !std::isnan(d); }
    // Only the length matters: "0" and "false" are both true.
    bool operator()(const std::string& s) const { return !s.empty(); }
    bool operator()(Date) const { return true; }
    // A list pointer that is set counts as true even when the list is empty.
    bool operator()(const ValueListPtr& list) const { return static_cast<bool>(list); }
    bool operator()(const RecordPtr& record) const { return static_cast<bool>(record); }
  };
  return std::visit(Visitor{}, v_);
}

// The variant compares the alternative first, so integer 1 and real 1.0 are unequal; lists and
// records compare by pointer.
bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

}  // namespace platform
