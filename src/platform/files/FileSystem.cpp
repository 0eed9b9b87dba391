/*
 * Maps relative names to paths under the application or storage directory, reads files in pieces
 * and replaces storage files by renaming finished ones over them. Content in the making sits
 * beside its target under a ".partial" name. TempFileWriter takes a fresh unique file and removes
 * it unless committed, while PartialFile reopens one fixed name and leaves its bytes for a later
 * writer. Both end in closeAndRename, and removePartials finds what either left behind by its
 * name.
 */
#include "platform/files/FileSystem.h"

#include <cctype>
#include <cerrno>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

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
    // A short last read fails the stream yet still yields bytes, so they are handed on before the
    // state is examined. A file of 70,000 bytes gives 65,536, then 4,464 together with the end of
    // file.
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

constexpr std::string_view kPartial = ".partial";
// mkstemp replaces the six X characters; isPartialName relies on this length and on the leading
// '-'.
constexpr std::string_view kTempSuffix = "-XXXXXX";

// Writes all of bytes to fd; false on an error.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    auto n = ::write(fd, bytes.data(), bytes.size());
    // A signal that interrupts the call before anything was written is no failure; the same bytes
    // are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    // write may take fewer bytes than offered, so the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Flushes and closes fd, then renames from to to; false when any step failed.
bool closeAndRename(int fd, const fs::path& from, const fs::path& to) {
  // The data is flushed before the rename, so that the final name does not come to stand for
  // content still unwritten after a crash.
  bool ok = ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even when fsync failed; the descriptor is
  // used up either way.
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(from, to, ec);
  return ok && !ec;
}

// Writes to "<target>.partial-XXXXXX" beside the target and renames it into
// place on commit; an uncommitted or failed write leaves nothing behind.
class TempFileWriter : public FileWriter {
 public:
  static std::unique_ptr<TempFileWriter> open(const fs::path& target) {
    std::error_code ec;
    // The error is not examined here: without the folder mkstemp fails and the caller gets null.
    fs::create_directories(target.parent_path(), ec);
    std::string temp = target.string() + std::string(kPartial) + std::string(kTempSuffix);
    // Creates the file and writes its real name into temp, so two writers of one target do not
    // share a file.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return nullptr;
    return std::unique_ptr<TempFileWriter>(new TempFileWriter(target, temp, fd));
  }

  ~TempFileWriter() override { discard(); }

  bool write(std::string_view bytes) override {
    // An fd_ of -1 marks the writer as ended: after one failed write, later calls to write and
    // commit return false.
    if (fd_ >= 0 && !writeAll(fd_, bytes)) discard();
    return fd_ >= 0;
  }

  bool commit() override {
    if (fd_ < 0) return false;
    // fd_ is given up before the call because closeAndRename closes it; otherwise discard would
    // close it a second time.
    if (!closeAndRename(std::exchange(fd_, -1), temp_, target_)) {
      discard();
      return false;
    }
    // With temp_ empty the destructor's discard has nothing left to remove.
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

PartialFile::PartialFile(fs::path target, fs::path partial, int fd, std::int64_t size)
    : target_(std::move(target)), partial_(std::move(partial)), fd_(fd), size_(size) {}

PartialFile::~PartialFile() {
  // Closes without removing, so openPartial can pick the bytes up again.
  if (fd_ >= 0) ::close(fd_);
}

bool PartialFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!writeAll(fd_, bytes)) {
    discard();
    return false;
  }
  size_ += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool PartialFile::restart() {
  if (fd_ < 0) return false;
  // Truncating does not move the write position; without the seek the next write would land at the
  // old offset and leave a gap of zeros before it.
  if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) {
    discard();
    return false;
  }
  size_ = 0;
  return true;
}

bool PartialFile::commit() {
  if (fd_ < 0) return false;
  if (!closeAndRename(std::exchange(fd_, -1), partial_, target_)) {
    discard();
    return false;
  }
  return true;
}

void PartialFile::discard() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  std::error_code ec;
  fs::remove(partial_, ec);
  size_ = 0;
}

FileSystem::FileSystem(fs::path appDir, fs::path storageDir)
    : appDir_(std::move(appDir)), storageDir_(std::move(storageDir)) {}

bool FileSystem::isSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos)
    return false;
  // Looks at each piece between slashes: "a/../b" is refused for its middle piece, while "a..b"
  // passes because the dots are only part of a name.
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
  // Returning here destroys the uncommitted writer, which removes its temporary file and leaves an
  // existing target as it was.
  if (!readChunks(*source, [&writer](std::string_view bytes) { return writer->write(bytes); })) return false;
  return writer->commit();
}

std::unique_ptr<FileWriter> FileSystem::openForWriting(std::string_view name) const {
  auto target = storagePath(name);
  if (!target) return nullptr;
  return TempFileWriter::open(*target);
}

std::unique_ptr<PartialFile> FileSystem::openPartial(std::string_view name) const {
  auto target = storagePath(name);
  if (!target) return nullptr;
  std::error_code ec;
  fs::create_directories(target->parent_path(), ec);
  fs::path partial = target->string() + std::string(kPartial);
  // There is no O_TRUNC, so earlier bytes are kept; O_NOFOLLOW makes the open fail when the
  // partial name is a symbolic link.
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return nullptr;
  // One seek gives both the size so far and the position from which write appends.
  off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<PartialFile>(new PartialFile(*target, std::move(partial), fd, size));
}

bool FileSystem::isPartialName(std::string_view fileName) {
  if (fileName.size() > kPartial.size() && fileName.ends_with(kPartial)) return true;
  // The length is 8 + 7 = 15. In "a.partial-Ab12Cd" (16 characters) the last 15 are the tail:
  // ".partial", a '-' at index 8, then six letters or digits. Something must stand before the
  // tail.
  const std::size_t tempLength = kPartial.size() + kTempSuffix.size();
  if (fileName.size() <= tempLength) return false;
  std::string_view tail = fileName.substr(fileName.size() - tempLength);
  if (!tail.starts_with(kPartial) || tail[kPartial.size()] != '-') return false;
  for (char c : tail.substr(kPartial.size() + 1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void FileSystem::removePartials() const {
  std::error_code ec;
  // Paths are gathered first and removed after the walk, so the directories do not change under
  // the iterator.
  std::vector<fs::path> partials;
  for (auto it = fs::recursive_directory_iterator(storageDir_, fs::directory_options::skip_permission_denied, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // An entry that cannot be read is passed over; the walk goes on.
    std::error_code entry;
    if (it->symlink_status(entry).type() == fs::file_type::regular && isPartialName(it->path().filename().string()))
      partials.push_back(it->path());
  }
  for (const auto& path : partials) fs::remove(path, ec);
}

bool FileSystem::removeFromStorage(std::string_view name) const {
  auto path = storagePath(name);
  std::error_code ec;
  // The result is also false when there was no such file.
  return path && fs::remove(*path, ec);
}

}  // namespace platform
