#include "SiteFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Fnv1a.h"
#include "RangeAnswer.h"

namespace fs = std::filesystem;

namespace {

// The bytes an answer reads from disk and hands to the socket at a time.
constexpr std::size_t kChunk = 64 * 1024;

// An open file, closed with the last answer that reads it.
struct OpenFile {
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  ~OpenFile() { close(fd); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd;
};

// Reads up to size bytes at offset: the count, 0 at the end, -1 on an error.
ssize_t readAt(int fd, char* into, std::size_t size, std::uint64_t offset) {
  for (;;) {
    ssize_t got = pread(fd, into, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Text with every `from` written as `to`.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
  if (from == to) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

std::string quotedTag(const Fnv1a& hash, std::uint64_t size) {
  char tag[48];
  std::snprintf(tag, sizeof tag, "\"%016llx-%llx\"", static_cast<unsigned long long>(hash.value),
                static_cast<unsigned long long>(size));
  return tag;
}

std::optional<std::string> headerOf(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

}  // namespace

SiteFiles::SiteFiles(std::string siteAddress, std::string ownAddress)
    : siteAddress_(std::move(siteAddress)), ownAddress_(std::move(ownAddress)) {}

std::string SiteFiles::contentType(const fs::path& file) {
  static const std::map<std::string, std::string> types = {
      {".json", "application/json"},        {".php", "application/json"},
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".mp3", "audio/mpeg"},                {".png", "image/png"},
      {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
      {".txt", "text/plain; charset=utf-8"},
  };
  std::string ext = file.extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto it = types.find(ext);
  return it == types.end() ? "application/octet-stream" : it->second;
}

std::shared_ptr<const SiteFiles::Version> SiteFiles::versionOf(int fd, const fs::path& file, bool rewrite) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  auto size = static_cast<std::uint64_t>(info.st_size);
  std::int64_t modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  {
    std::lock_guard lock(mutex_);
    auto it = versions_.find(file.string());
    if (it != versions_.end() && it->second->size == size && it->second->modifiedNs == modifiedNs) return it->second;
  }
  // Read outside the lock: other files are served meanwhile.
  auto version = std::make_shared<Version>();
  version->size = size;
  version->modifiedNs = modifiedNs;
  std::string text;
  Fnv1a hash;
  std::vector<char> chunk(kChunk);
  for (std::uint64_t at = 0;;) {
    ssize_t got = readAt(fd, chunk.data(), chunk.size(), at);
    if (got < 0) return nullptr;
    if (got == 0) break;
    std::string_view bytes(chunk.data(), static_cast<std::size_t>(got));
    if (rewrite) {
      text.append(bytes);
    } else {
      hash.add(bytes);
    }
    at += static_cast<std::uint64_t>(got);
  }
  if (rewrite) {
    auto served = std::make_shared<const std::string>(replaced(std::move(text), siteAddress_, ownAddress_));
    hash.add(*served);
    version->etag = quotedTag(hash, served->size());
    version->text = std::move(served);
  } else {
    version->etag = quotedTag(hash, size);
  }
  std::lock_guard lock(mutex_);
  versions_[file.string()] = version;
  return version;
}

bool SiteFiles::answer(const fs::path& file, const httplib::Request& request, httplib::Response& response) {
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  auto opened = std::make_shared<OpenFile>(fd);
  const std::string type = contentType(file);
  auto version = versionOf(fd, file, type.starts_with("text/") || type == "application/json");
  if (!version) return false;
  const std::uint64_t total = version->text ? version->text->size() : version->size;
  const auto range = headerOf(request, "Range");
  const auto ifRange = headerOf(request, "If-Range");
  auto part = RangeAnswer::decide(range, ifRange, version->etag, total);

  response.status = part.status;
  response.set_header("ETag", version->etag);
  response.set_header("Accept-Ranges", "bytes");
  if (part.status != 200) response.set_header("Content-Range", part.contentRange(total));
  if (part.length == 0) {
    response.set_content("", part.status == 416 ? "text/plain" : type.c_str());
    return true;
  }
  // The provider is asked for the bytes from offset (within the part) until it has given them all.
  auto chunk = std::make_shared<std::vector<char>>();
  response.set_content_provider(
      part.length, type,
      [opened, version, chunk, first = part.first](size_t offset, size_t length, httplib::DataSink& sink) {
        const std::size_t n = std::min(length, kChunk);
        if (version->text) return sink.write(version->text->data() + first + offset, n);
        chunk->resize(kChunk);
        ssize_t got = readAt(opened->fd, chunk->data(), n, first + offset);
        // A file cut short since its tag was taken ends the answer (and its connection) early.
        return got > 0 && sink.write(chunk->data(), static_cast<std::size_t>(got));
      });
  return true;
}
