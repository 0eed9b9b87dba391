#pragma once
// The read-only application directory and the writable storage directory.
// Names are relative paths inside one of them; a name that is absolute or holds
// ".." is refused (every call fails), so outside input cannot leave the folder.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A file being written in storage; it appears under its name only on commit().
class FileWriter {
 public:
  virtual ~FileWriter() = default;
  virtual bool write(std::string_view bytes) = 0;
  // Flushes and renames into place; false (and nothing left behind) on failure.
  virtual bool commit() = 0;
};

// A file being written in storage under "<name>.partial", kept there when the
// writer goes without commit() or discard(), so that a later writer of the same
// name continues it. Like every partial file it is removed at the next start.
class PartialFile {
 public:
  ~PartialFile();
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  std::int64_t size() const { return size_; }
  const std::filesystem::path& path() const { return partial_; }
  // Appends; false (and the partial removed) on failure.
  bool write(std::string_view bytes);
  // Empties it; false (and the partial removed) on failure.
  bool restart();
  // Flushes and renames it to its name; false (and nothing left) on failure.
  bool commit();
  void discard();

 private:
  friend class FileSystem;
  PartialFile(std::filesystem::path target, std::filesystem::path partial, int fd, std::int64_t size);
  std::filesystem::path target_;
  std::filesystem::path partial_;
  int fd_;
  std::int64_t size_;
};

class FileSystem {
 public:
  FileSystem(std::filesystem::path appDir, std::filesystem::path storageDir);

  const std::filesystem::path& appDir() const { return appDir_; }
  const std::filesystem::path& storageDir() const { return storageDir_; }

  // Full paths, or nothing for a refused name.
  std::optional<std::filesystem::path> appPath(std::string_view name) const;
  std::optional<std::filesystem::path> storagePath(std::string_view name) const;

  bool existsInApp(std::string_view name) const;
  bool existsInStorage(std::string_view name) const;
  std::optional<std::string> readApp(std::string_view name) const;
  std::optional<std::string> readStorage(std::string_view name) const;

  // Copies an application file into storage through a temporary file that is
  // renamed into place only when complete; false when anything failed.
  bool copyAppToStorage(std::string_view name) const;
  // Writes through a temporary file in storage (missing folders are created).
  std::unique_ptr<FileWriter> openForWriting(std::string_view name) const;
  bool removeFromStorage(std::string_view name) const;
  // Opens the storage file `name`'s partial file, keeping what an earlier writer left.
  std::unique_ptr<PartialFile> openPartial(std::string_view name) const;
  // Removes every partial file in storage (as writing and openPartial name them)
  // and nothing else.
  void removePartials() const;

  static bool isSafeName(std::string_view name);
  // Whether a file name is one these writers give a file in the making.
  static bool isPartialName(std::string_view fileName);

 private:
  std::filesystem::path appDir_;
  std::filesystem::path storageDir_;
};

}  // namespace platform
