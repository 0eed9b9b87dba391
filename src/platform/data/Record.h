#pragma once
// A property bag keyed by field name, keeping insertion order (a row's column
// order). Held by RecordPtr: the same record object may sit in several lists.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/data/Value.h"

namespace platform {

class Record {
 public:
  using Field = std::pair<std::string, Value>;

  Record() = default;
  Record(std::initializer_list<Field> fields) : fields_(fields) {}
  static RecordPtr make() { return std::make_shared<Record>(); }
  static RecordPtr make(std::initializer_list<Field> fields) { return std::make_shared<Record>(fields); }

  bool has(std::string_view key) const { return find(key) != nullptr; }
  // The field's value, or a null Value when absent.
  const Value& get(std::string_view key) const;
  // Pointer to the stored value, or nullptr when absent.
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Sets or replaces a field; a new key goes last.
  void set(std::string_view key, Value value);
  bool remove(std::string_view key);
  // Adds a field last without looking for an existing one; the caller knows the key is new.
  void append(std::string key, Value value) { fields_.emplace_back(std::move(key), std::move(value)); }

  const std::vector<Field>& fields() const { return fields_; }
  std::size_t size() const { return fields_.size(); }
  void reserve(std::size_t n) { fields_.reserve(n); }
  // A new record with the same fields (values shared, not deep-copied).
  RecordPtr shallowCopy() const { return std::make_shared<Record>(*this); }

 private:
  std::vector<Field> fields_;
};

}  // namespace platform
