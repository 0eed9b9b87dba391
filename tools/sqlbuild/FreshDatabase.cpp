/*
 * Holds one transaction open from construction until commit() or discard(), both of which leave
 * db_ null.
 */
#include "FreshDatabase.h"

#include <system_error>

FreshDatabase::FreshDatabase(std::filesystem::path target)
    : target_(std::move(target)), temporary_(target_.string() + ".tmp") {
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
  // With journaling off SQLite cannot roll back, so a failed build is thrown away as a whole file.
  if (sqlite3_open_v2(temporary_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) !=
          SQLITE_OK) {
    // A failed open can still set db_, so its message is read before discard() closes it.
    error_ = temporary_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "cannot open");
    discard();
  }
}

FreshDatabase::~FreshDatabase() { discard(); }

bool FreshDatabase::commit() {
  if (!db_) return false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    error_ = temporary_.string() + ": " + sqlite3_errmsg(db_);
    discard();
    return false;
  }
  sqlite3_close(db_);
  db_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(temporary_, target_, ec);
  if (ec) {
    error_ = target_.string() + ": " + ec.message();
    discard();
    return false;
  }
  return true;
}

// Repeatable: a null db_ skips the close, and removing an absent file is no error.
void FreshDatabase::discard() {
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(temporary_, ec);
}
