#include "platform/files/FileSystem.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Reads the file piece by piece into sink; false when it cannot be read or sink refuses.
bool readChunks(const fs::path& path, const std::function<bool(std::string_view)>& sink) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  char buf[64 * 1024];
  for (;;) {
    in.read(buf, sizeof buf);
    auto n = in.gcount();
    if (n > 0 && !sink(std::string_view(buf, static_cast<std::size_t>(n)))) return false;
    if (in.bad()) return false;
    if (!in) return true;  // end of file
  }
}

std::optional<std::string> readWhole(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  std::string data;
  if (!readChunks(*path, [&data](std::string_view bytes) { data.append(bytes); return true; })) return std::nullopt;
  return data;
}

bool exists(const std::optional<fs::path>& path) {
  std::error_code ec;
  return path && fs::exists(*path, ec);
}

// Writes to "<target>.partial-XXXXXX" beside the target and renames it into
// place on commit; an uncommitted or failed write leaves nothing behind.
class TempFileWriter : public FileWriter {
 public:
  static std::unique_ptr<TempFileWriter> open(const fs::path& target) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    std::string temp = target.string() + ".partial-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return nullptr;
    return std::unique_ptr<TempFileWriter>(new TempFileWriter(target, temp, fd));
  }

  ~TempFileWriter() override { discard(); }

  bool write(std::string_view bytes) override {
    while (fd_ >= 0 && !bytes.empty()) {
      auto n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        discard();
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return fd_ >= 0;
  }

  bool commit() override {
    if (fd_ < 0) return false;
    bool ok = ::fsync(fd_) == 0;
    ok = ::close(std::exchange(fd_, -1)) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp_, target_, ec);
    if (!ok || ec) {
      discard();
      return false;
    }
    temp_.clear();
    return true;
  }

 private:
  TempFileWriter(fs::path target, fs::path temp, int fd) : target_(std::move(target)), temp_(std::move(temp)), fd_(fd) {}

  void discard() {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!temp_.empty()) {
      std::error_code ec;
      fs::remove(temp_, ec);
      temp_.clear();
    }
  }

  fs::path target_;
  fs::path temp_;
  int fd_ = -1;
};

}  // namespace

FileSystem::FileSystem(fs::path appDir, fs::path storageDir)
    : appDir_(std::move(appDir)), storageDir_(std::move(storageDir)) {}

bool FileSystem::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  for (std::size_t start = 0; start <= name.size();) {
    auto end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> FileSystem::appPath(std::string_view name) const {
  if (!isSafeName(name)) return std::nullopt;
  return appDir_ / fs::path(name);
}

std::optional<fs::path> FileSystem::storagePath(std::string_view name) const {
  if (!isSafeName(name)) return std::nullopt;
  return storageDir_ / fs::path(name);
}

bool FileSystem::existsInApp(std::string_view name) const { return exists(appPath(name)); }
bool FileSystem::existsInStorage(std::string_view name) const { return exists(storagePath(name)); }

std::optional<std::string> FileSystem::readApp(std::string_view name) const { return readWhole(appPath(name)); }
std::optional<std::string> FileSystem::readStorage(std::string_view name) const {
  return readWhole(storagePath(name));
}

bool FileSystem::copyAppToStorage(std::string_view name) const {
  auto source = appPath(name);
  if (!source) return false;
  auto writer = openForWriting(name);
  if (!writer) return false;
  if (!readChunks(*source, [&writer](std::string_view bytes) { return writer->write(bytes); })) return false;
  return writer->commit();
}

std::unique_ptr<FileWriter> FileSystem::openForWriting(std::string_view name) const {
  auto target = storagePath(name);
  if (!target) return nullptr;
  return TempFileWriter::open(*target);
}

bool FileSystem::removeFromStorage(std::string_view name) const {
  auto path = storagePath(name);
  std::error_code ec;
  return path && fs::remove(*path, ec);
}

}  // namespace platform
