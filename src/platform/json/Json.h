#pragma once
// JSON text to Value: objects become records (key order kept), arrays lists,
// integers integers, other numbers reals. The text is read as UTF-8 as text
// decoders read it (decodeUtf8), and an escape of a lone surrogate stands for
// U+FFFD: a bad character costs only itself. Invalid JSON, or JSON nested more
// than 512 deep, is an error result.
#include <string>
#include <string_view>

#include "platform/data/Value.h"

namespace platform {

struct JsonResult {
  bool ok = false;
  Value value;
  std::string error;  // when !ok
};

JsonResult parseJson(std::string_view text);

// Value to compact JSON text (dates as their epoch milliseconds).
std::string toJson(const Value& value);

}  // namespace platform
