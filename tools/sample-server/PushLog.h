#pragma once
// The push registration ids the server has been sent: the latest `capacity`
// in memory, oldest first, and every one appended to an optional file.
// Safe to call from any thread.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

class PushLog {
 public:
  PushLog(std::optional<std::filesystem::path> file, std::size_t capacity);

  void add(const std::string& regId);
  // The ids held, one a line.
  std::string text() const;

 private:
  std::optional<std::filesystem::path> file_;
  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::deque<std::string> ids_;
};
