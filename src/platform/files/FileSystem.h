#pragma once
// The read-only application directory and the writable storage directory.
// Names are relative paths inside one of them; a name that is absolute or holds
// ".." is refused (every call fails), so outside input cannot leave the folder.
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

  static bool isSafeName(std::string_view name);

 private:
  std::filesystem::path appDir_;
  std::filesystem::path storageDir_;
};

}  // namespace platform
