#include "platform/json/Json.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/data/Record.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

Value fromJson(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return j.get<bool>();
    case Json::value_t::number_integer:
      return j.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      auto u = j.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return static_cast<std::int64_t>(u);
      return static_cast<double>(u);
    }
    case Json::value_t::number_float:
      return j.get<double>();
    case Json::value_t::string:
      return j.get_ref<const std::string&>();
    case Json::value_t::array: {
      ValueList list;
      list.reserve(j.size());
      for (const auto& element : j) list.push_back(fromJson(element));
      return list;
    }
    case Json::value_t::object: {
      auto record = Record::make();
      record->reserve(j.size());
      for (const auto& [key, element] : j.items()) record->set(key, fromJson(element));
      return record;
    }
    default:
      return nullptr;
  }
}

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
  auto parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return {false, {}, "invalid JSON"};
  return {true, fromJson(parsed), {}};
}

std::string toJson(const Value& value) {
  // Invalid UTF-8 in a text is replaced rather than thrown about.
  return toJsonValue(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace platform
