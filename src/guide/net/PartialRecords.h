#pragma once
// What the answers that began this run's partial narration files said of their
// resources, by partial file. Only a partial whose first answer gave a strong
// ETag is recorded: nothing else can be continued. The owner (the tours model)
// keeps it for the run and hands it to every downloader, which must not
// outlive it; partial files of an earlier run have no record.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace guide {

class PartialRecords {
 public:
  struct Entry {
    std::string url;
    std::string tag;          // the strong ETag, as sent
    std::int64_t total = -1;  // the whole length, -1 when not given
  };

  // The record of that partial file, or null.
  const Entry* find(const std::filesystem::path& partial) const;
  // Records entry for that partial; an entry without a tag forgets it instead.
  void keep(const std::filesystem::path& partial, Entry entry);
  void forget(const std::filesystem::path& partial);

 private:
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace guide
