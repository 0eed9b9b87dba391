#include "platform/json/Json.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/Record.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Builds Values straight from the parser's events, without an intermediate
// document. A container's elements are gathered at its depth (the gathering
// room is reused from one container to the next) and moved into a record or
// list of their exact count when it closes. A repeated key keeps its first
// place and takes the last value.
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

  struct Frame {
    bool object = false;
    std::vector<Record::Field> fields;  // of an object
    std::string key;                    // of its next field
    ValueList items;                    // of an array
  };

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
    auto same = std::find_if(top.fields.begin(), top.fields.end(),
                             [&](const Record::Field& field) { return field.first == top.key; });
    if (same != top.fields.end())
      same->second = std::move(value);
    else
      top.fields.emplace_back(std::move(top.key), std::move(value));
    return true;
  }

  std::vector<Frame> frames_;  // frames_[0, depth_) are open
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

}  // namespace

JsonResult parseJson(std::string_view text) {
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
