#pragma once
// A new SQLite database file built in one transaction: made as "<target>.tmp"
// (any earlier such file is removed), then commit() closes it and renames it
// over target. Destroyed without a successful commit(), it removes the
// temporary file and leaves target as it was.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

class FreshDatabase {
 public:
  explicit FreshDatabase(std::filesystem::path target);
  ~FreshDatabase();
  FreshDatabase(const FreshDatabase&) = delete;
  FreshDatabase& operator=(const FreshDatabase&) = delete;

  // The open connection, or null when opening failed (error() tells why).
  sqlite3* db() const { return db_; }
  const std::string& error() const { return error_; }

  // Commits, closes and moves the file into place; false with error() set on failure.
  bool commit();

 private:
  void discard();

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  sqlite3* db_ = nullptr;
  std::string error_;
};
