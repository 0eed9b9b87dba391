#pragma once
// The site's files as GET answers. Every answer carries a strong ETag, a hash
// of the bytes the file is served as, worked out once and kept while the file's
// path, size and modification time stay the same; Range and If-Range are
// answered as RangeAnswer decides. Files are streamed from disk in chunks, so
// an answer holds one chunk, never the whole file. Text files (text/*, JSON)
// name their server as `siteAddress`; they are served with `ownAddress` in its
// place, and that rewritten text is kept once beside the tag (one copy per file
// of the site, shared by every answer). Safe to call from any thread.
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class SiteFiles {
 public:
  SiteFiles(std::string siteAddress, std::string ownAddress);

  // Answers request with file (a path under the site): false, with nothing set, when it cannot be read.
  bool answer(const std::filesystem::path& file, const httplib::Request& request, httplib::Response& response);

  // The Content-Type a file is served with.
  static std::string contentType(const std::filesystem::path& file);

 private:
  struct Version {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::string etag;
    std::shared_ptr<const std::string> text;  // the rewritten bytes of a text file, else none
  };
  // The version of the open file fd (path), from the cache or read now.
  std::shared_ptr<const Version> versionOf(int fd, const std::filesystem::path& file, bool rewrite);

  std::string siteAddress_;
  std::string ownAddress_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Version>> versions_;
};
