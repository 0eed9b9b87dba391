#include "platform/json/Json.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data/Record.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// Builds Values straight from the parser's events, without an intermediate
// document. Containers are filled as their elements arrive; a finished
// container goes into its parent. A repeated key keeps its first place and
// takes the last value.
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

  bool start_object(std::size_t) {
    Frame frame;
    frame.record = Record::make();
    frame.record->reserve(sizeHint());
    frames_.push_back(std::move(frame));
    return true;
  }
  bool key(Sax::string_t& k) {
    frames_.back().key = std::move(k);
    return true;
  }
  bool end_object() {
    RecordPtr record = std::move(frames_.back().record);
    rememberSize(record->size());
    frames_.pop_back();
    return add(Value(std::move(record)));
  }
  bool start_array(std::size_t) {
    Frame frame;
    frame.list = std::make_shared<ValueList>();
    frame.list->reserve(sizeHint());
    frames_.push_back(std::move(frame));
    return true;
  }
  bool end_array() {
    ValueListPtr list = std::move(frames_.back().list);
    rememberSize(list->size());
    frames_.pop_back();
    return add(Value(std::move(list)));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Value take() { return std::move(root_); }

 private:
  struct Frame {
    RecordPtr record;  // or
    ValueListPtr list;
    std::string key;   // of the next field of record
  };

  bool add(Value value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return true;
    }
    Frame& top = frames_.back();
    if (top.list) {
      top.list->push_back(std::move(value));
    } else if (Value* existing = top.record->find(top.key)) {
      *existing = std::move(value);
    } else {
      top.record->append(std::move(top.key), std::move(value));
    }
    return true;
  }

  // Containers at one depth tend to have the same size (the rows of a feed):
  // each starts with room for as many elements as the last one closed there.
  std::size_t sizeHint() const { return frames_.size() < sizes_.size() ? sizes_[frames_.size()] : 0; }
  void rememberSize(std::size_t n) {
    const std::size_t depth = frames_.size() - 1;
    if (depth >= kHintDepth) return;
    if (sizes_.size() <= depth) sizes_.resize(depth + 1);
    sizes_[depth] = n;
  }
  static constexpr std::size_t kHintDepth = 8;

  std::vector<Frame> frames_;
  std::vector<std::size_t> sizes_;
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
