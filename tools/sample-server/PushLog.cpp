/*
 * Keeps recent registration ids in a bounded queue under one mutex, which readers and writers
 * share.
 */
#include "PushLog.h"

#include <fstream>

PushLog::PushLog(std::optional<std::filesystem::path> file, std::size_t capacity)
    : file_(std::move(file)), capacity_(capacity) {}

void PushLog::add(const std::string& regId) {
  // Held through the file append too, so lines keep the queue's order.
  std::lock_guard lock(mutex_);
  ids_.push_back(regId);
  while (ids_.size() > capacity_) ids_.pop_front();
  if (file_) {
    std::ofstream out(*file_, std::ios::app);
    out << regId << '\n';
  }
}

std::string PushLog::text() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& id : ids_) out += id + '\n';
  return out;
}
