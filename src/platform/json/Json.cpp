#include "platform/json/Json.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Record.h"
#include "platform/data/Utf8.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// SipHash-1-3 under a key drawn once per process: keys sent from outside
// cannot be chosen to collide, so a hostile object cannot make its index slow.
class KeyedHash {
 public:
  KeyedHash() {
    std::random_device random;
    k0_ = std::uint64_t{random()} << 32 | random();
    k1_ = std::uint64_t{random()} << 32 | random();
  }

  std::uint64_t operator()(std::string_view text) const {
    std::uint64_t v0 = k0_ ^ 0x736f6d6570736575ULL, v1 = k1_ ^ 0x646f72616e646f6dULL;
    std::uint64_t v2 = k0_ ^ 0x6c7967656e657261ULL, v3 = k1_ ^ 0x7465646279746573ULL;
    auto round = [&] {
      v0 += v1, v1 = std::rotl(v1, 13), v1 ^= v0, v0 = std::rotl(v0, 32);
      v2 += v3, v3 = std::rotl(v3, 16), v3 ^= v2;
      v0 += v3, v3 = std::rotl(v3, 21), v3 ^= v0;
      v2 += v1, v1 = std::rotl(v1, 17), v1 ^= v2, v2 = std::rotl(v2, 32);
    };
    auto mix = [&](std::uint64_t word) {
      v3 ^= word;
      round();
      v0 ^= word;
    };
    const std::size_t whole = text.size() & ~std::size_t{7};
    for (std::size_t at = 0; at < whole; at += 8) mix(littleEndian(text.substr(at, 8)));
    mix(std::uint64_t{text.size() & 0xff} << 56 | littleEndian(text.substr(whole)));
    v2 ^= 0xff;
    round(), round(), round();
    return v0 ^ v1 ^ v2 ^ v3;
  }

 private:
  // Up to 8 bytes as a little-endian number.
  static std::uint64_t littleEndian(std::string_view bytes) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return word;
  }

  std::uint64_t k0_, k1_;
};

const KeyedHash& keyedHash() {
  static const KeyedHash hash;
  return hash;
}

// Builds Values straight from the parser's events, without an intermediate
// document. A container's elements are gathered at its depth (the gathering
// room is reused from one container to the next) and moved into a record or
// list of their exact count when it closes. A repeated key keeps its first
// place and takes the last value; an object of many fields finds its keys
// through an index, so that building it stays linear.
class ValueBuilder {
 public:
  using Sax = nlohmann::json;

  bool null() { return add(Value()); }
  bool boolean(bool b) { return add(Value(b)); }
  bool number_integer(Sax::number_integer_t i) { return add(Value(static_cast<std::int64_t>(i))); }
  bool number_unsigned(Sax::number_unsigned_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return add(Value(static_cast<std::int64_t>(u)));
    return add(Value(static_cast<double>(u)));
  }
  bool number_float(Sax::number_float_t d, const Sax::string_t&) { return add(Value(static_cast<double>(d))); }
  bool string(Sax::string_t& s) { return add(Value(std::move(s))); }
  bool binary(Sax::binary_t&) { return false; }  // JSON text has none

  bool start_object(std::size_t) { return open(true); }
  bool key(Sax::string_t& k) {
    frames_[depth_ - 1].key = std::move(k);
    return true;
  }
  bool end_object() {
    Frame& frame = frames_[depth_ - 1];
    auto record = Record::make();
    if (!frame.fields.empty()) record->reserve(frame.fields.size() + kSpareFields);
    for (auto& [key, value] : frame.fields) record->append(std::move(key), std::move(value));
    frame.fields.clear();
    // The index's room goes with it: a large table would otherwise be cleared
    // again for every later object at this depth.
    if (!frame.index.empty()) frame.index.clear();
    --depth_;
    return add(Value(std::move(record)));
  }
  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Frame& frame = frames_[depth_ - 1];
    ValueList list;
    list.reserve(frame.items.size());
    for (auto& item : frame.items) list.push_back(std::move(item));
    frame.items.clear();
    --depth_;
    return add(Value(std::move(list)));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Value take() { return std::move(root_); }

 private:
  // Records read from a feed are often annotated afterwards (a date read from a
  // text, a name looked up): they get room for a few more fields.
  static constexpr std::size_t kSpareFields = 2;
  // Deeper nesting is refused: releasing a value nested without bound would
  // exhaust the stack.
  static constexpr std::size_t kMaxDepth = 512;

  // Up to this many fields, a repeated key is looked for field by field.
  static constexpr std::size_t kUnindexedFields = 8;

  using Fields = std::vector<Record::Field>;

  // Positions in an object's fields, found by key: open addressing over a
  // power-of-two table kept at most half full, so that each lookup and insert
  // takes constant time on average and no insert allocates on its own. A slot
  // keeps its key's hash beside the position, so that probing and growing
  // read no key but the one that matches.
  class KeyIndex {
   public:
    bool empty() const { return count_ == 0; }
    void clear() {
      std::vector<std::uint64_t>().swap(slots_);
      count_ = 0;
    }
    std::optional<std::size_t> find(const Fields& fields, std::string_view key) const {
      if (slots_.empty()) return std::nullopt;
      const std::uint32_t hash = hashOf(key);
      for (std::size_t i = hash & mask();; i = (i + 1) & mask()) {
        const std::uint64_t slot = slots_[i];
        if (slot == 0) return std::nullopt;
        if (static_cast<std::uint32_t>(slot >> 32) == hash && fields[positionOf(slot)].first == key)
          return positionOf(slot);
      }
    }
    // Adds the field at `at`, whose key is not yet in the index.
    void insert(const Fields& fields, std::size_t at) {
      if (2 * (count_ + 1) > slots_.size()) grow();
      place(std::uint64_t{hashOf(fields[at].first)} << 32 | (at + 1));
      ++count_;
    }

   private:
    static std::uint32_t hashOf(std::string_view key) {
      return static_cast<std::uint32_t>(keyedHash()(key));
    }
    static std::size_t positionOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }
    std::size_t mask() const { return slots_.size() - 1; }
    void place(std::uint64_t slot) {
      std::size_t i = (slot >> 32) & mask();
      while (slots_[i] != 0) i = (i + 1) & mask();
      slots_[i] = slot;
    }
    void grow() {
      std::vector<std::uint64_t> old(std::max<std::size_t>(32, 2 * slots_.size()), 0);
      old.swap(slots_);
      for (std::uint64_t slot : old)
        if (slot != 0) place(slot);
    }

    std::vector<std::uint64_t> slots_;  // hash << 32 | (position + 1); 0 for an empty slot
    std::size_t count_ = 0;
  };

  struct Frame {
    bool object = false;
    Fields fields;       // of an object
    KeyIndex index;      // of its fields' keys, once it has more than kUnindexedFields
    std::string key;     // of its next field
    ValueList items;     // of an array
  };

  // The position of the field named key in the open object, or none.
  static std::optional<std::size_t> fieldNamed(const Frame& frame, std::string_view key) {
    if (frame.index.empty()) {
      for (std::size_t at = 0; at < frame.fields.size(); ++at)
        if (frame.fields[at].first == key) return at;
      return std::nullopt;
    }
    return frame.index.find(frame.fields, key);
  }

  bool open(bool object) {
    if (depth_ == kMaxDepth) return false;
    if (depth_ == frames_.size()) frames_.emplace_back();
    frames_[depth_++].object = object;
    return true;
  }

  bool add(Value value) {
    if (depth_ == 0) {
      root_ = std::move(value);
      return true;
    }
    Frame& top = frames_[depth_ - 1];
    if (!top.object) {
      top.items.push_back(std::move(value));
      return true;
    }
    if (auto same = fieldNamed(top, top.key)) {
      top.fields[*same].second = std::move(value);
      return true;
    }
    top.fields.emplace_back(std::move(top.key), std::move(value));
    const std::size_t count = top.fields.size();
    if (count > kUnindexedFields) {
      if (top.index.empty())
        for (std::size_t at = 0; at < count; ++at) top.index.insert(top.fields, at);
      else
        top.index.insert(top.fields, count - 1);
    }
    return true;
  }

  std::deque<Frame> frames_;  // frames_[0, depth_) are open; a frame stays where it is built
  std::size_t depth_ = 0;
  Value root_;
};

Json toJsonValue(const Value& value) {
  struct Visitor {
    Json operator()(std::monostate) const { return nullptr; }
    Json operator()(bool b) const { return b; }
    Json operator()(std::int64_t i) const { return i; }
    Json operator()(double d) const { return d; }
    Json operator()(const std::string& s) const { return s; }
    Json operator()(Date d) const { return d.ms; }
    Json operator()(const ValueListPtr& list) const {
      if (!list) return nullptr;
      Json array = Json::array();
      for (const auto& element : *list) array.push_back(toJsonValue(element));
      return array;
    }
    Json operator()(const RecordPtr& record) const {
      if (!record) return nullptr;
      Json object = Json::object();
      for (const auto& [key, element] : record->fields()) object[key] = toJsonValue(element);
      return object;
    }
  };
  return std::visit(Visitor{}, value.storage());
}

// The value of the four hex digits at text[at], or -1.
int hexQuad(std::string_view text, std::size_t at) {
  if (text.size() - at < 4) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return -1;
    value = value << 4 | digit;
  }
  return value;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Rewrites in place, as \uFFFD, each \u escape of a surrogate that is not one
// half of a high-low pair, which the parser would refuse. Strings are followed
// from quote to quote, escape by escape; anything malformed is left for the
// parser to refuse. The text keeps its length.
void replaceLoneSurrogateEscapes(std::string& text) {
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      inString = !inString;
      continue;
    }
    if (!inString || c != '\\' || at + 1 == text.size()) continue;
    ++at;  // the escaped character
    if (text[at] != 'u') continue;
    const int unit = hexQuad(text, at + 1);
    if (unit < 0 || !(isHighSurrogate(unit) || isLowSurrogate(unit))) continue;
    const bool paired = isHighSurrogate(unit) && at + 10 < text.size() && text[at + 5] == '\\' &&
                        text[at + 6] == 'u' && isLowSurrogate(hexQuad(text, at + 7));
    if (paired) {
      at += 10;
    } else {
      text.replace(at + 1, 4, "FFFD");
      at += 4;
    }
  }
}

// Whether text holds a \u escape of a surrogate at all; most feeds hold none.
bool mayHoldSurrogateEscapes(std::string_view text) {
  for (std::size_t at = text.find("\\u"); at != std::string_view::npos; at = text.find("\\u", at + 2)) {
    const char c = at + 2 < text.size() ? text[at + 2] : '\0';
    if (c == 'd' || c == 'D') return true;
  }
  return false;
}

}  // namespace

JsonResult parseJson(std::string_view text) {
  // The text is read as text decoders read UTF-8, and a lone surrogate escape
  // is taken as U+FFFD, so that one bad character costs only that character.
  std::string repaired;
  const bool badBytes = !isUtf8(text);
  if (badBytes || mayHoldSurrogateEscapes(text)) {
    repaired = badBytes ? decodeUtf8(text) : std::string(text);
    replaceLoneSurrogateEscapes(repaired);
    text = repaired;
  }
  ValueBuilder builder;
  // The builder reports errors by returning false, so the parser throws nothing.
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return {false, {}, "invalid JSON"};
  return {true, builder.take(), {}};
}

std::string toJson(const Value& value) {
  // Invalid UTF-8 in a text is replaced rather than thrown about.
  return toJsonValue(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
