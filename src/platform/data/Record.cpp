/*
 * Finds fields by a linear scan from the front, comparing keys exactly; reads and writes both go
 * through the same const find().
 */
#include "platform/data/Record.h"

#include <algorithm>

namespace platform {

const Value& Record::get(std::string_view key) const {
  // Static, so the returned reference outlives the call.
  static const Value null;
  const Value* value = find(key);
  return value ? *value : null;
}

const Value* Record::find(std::string_view key) const {
  auto it = std::find_if(fields_.begin(), fields_.end(), [key](const Field& f) { return f.first == key; });
  return it == fields_.end() ? nullptr : &it->second;
}

Value* Record::find(std::string_view key) {
  return const_cast<Value*>(std::as_const(*this).find(key));
}

void Record::set(std::string_view key, Value value) {
  // A replaced field keeps its position.
  if (Value* existing = find(key))
    *existing = std::move(value);
  else
    fields_.emplace_back(std::string(key), std::move(value));
}

bool Record::remove(std::string_view key) {
  // Erases every field with this key, including duplicates left by append(), of which find() sees
  // only the first.
  return std::erase_if(fields_, [key](const Field& f) { return f.first == key; }) > 0;
}

}  // namespace platform
