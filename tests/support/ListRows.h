#pragma once
// Reads what a list's rows show: the text of one label of every row renderer,
// in row order.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Label.h"
#include "platform/ui/List.h"

namespace support {

inline std::vector<std::string> rowTexts(const platform::List& list, std::string_view labelId = "titleLabel") {
  std::vector<std::string> texts;
  for (const platform::RowRenderer* row : list.renderers()) {
    const auto* label = row->findAs<platform::Label>(labelId);
    texts.push_back(label ? label->text() : "<no " + std::string(labelId) + ">");
  }
  return texts;
}

}  // namespace support
