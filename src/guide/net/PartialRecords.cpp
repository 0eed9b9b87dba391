/*
 * Keeps the records in a hash map keyed by the path's text, so two spellings of one file count as
 * two partials.
 */
#include "guide/net/PartialRecords.h"

namespace guide {

const PartialRecords::Entry* PartialRecords::find(const std::filesystem::path& partial) const {
  auto it = entries_.find(partial.string());
  // This points into the map: a later keep for the same path changes the entry behind it, and
  // forget leaves it dangling.
  return it == entries_.end() ? nullptr : &it->second;
}

void PartialRecords::keep(const std::filesystem::path& partial, Entry entry) {
  if (entry.tag.empty()) return forget(partial);
  entries_[partial.string()] = std::move(entry);
}

void PartialRecords::forget(const std::filesystem::path& partial) { entries_.erase(partial.string()); }

}  // namespace guide
