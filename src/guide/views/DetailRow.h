#pragma once
// One row of the detail screen's list: a record with `type` (DEFAULT, LINK or
// TEXTAREA), `text` (what the row shows) and, on a LINK row only, `url` (the
// address it opens).
#include <string>

#include "platform/data/Record.h"

namespace guide {

class DetailRow {
 public:
  static inline const std::string DEFAULT = "default";
  static inline const std::string LINK = "link";
  static inline const std::string TEXTAREA = "textarea";

  DetailRow() = delete;

  static platform::RecordPtr make(const std::string& type, std::string text) {
    return platform::Record::make({{"type", type}, {"text", std::move(text)}});
  }
  static platform::RecordPtr link(std::string text, std::string url) {
    return platform::Record::make({{"type", LINK}, {"text", std::move(text)}, {"url", std::move(url)}});
  }
};

}  // namespace guide
