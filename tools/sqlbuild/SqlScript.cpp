/*
 * SQLite itself splits the text: each prepare moves next past one statement, which is run before
 * the following one is compiled.
 */
#include "SqlScript.h"

#include <algorithm>

namespace {

// Skips the blanks and "--" comments in front of a statement.
const char* statementStart(const char* at, const char* end) {
  while (at < end) {
    if (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r') {
      ++at;
    } else if (end - at >= 2 && at[0] == '-' && at[1] == '-') {
      // Stops on the newline, which the next pass skips, or at end if there is none.
      at = std::find(at, end, '\n');
    } else {
      break;
    }
  }
  return at;
}

}  // namespace

std::optional<std::string> runSqlScript(sqlite3* db, std::string_view sql, std::string_view name) {
  const char* begin = sql.data();
  const char* end = sql.data() + sql.size();
  const char* next = begin;
  while (next < end) {
    const char* start = next;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, start, static_cast<int>(end - start), &statement, &next);
    if (rc == SQLITE_OK && statement != nullptr) {
      // Result rows are dropped; stepping on runs the statement to its end.
      do {
        rc = sqlite3_step(statement);
      } while (rc == SQLITE_ROW);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK) {
      start = statementStart(start, end);
      auto line = 1 + std::count(begin, start, '\n');
      return std::string(name) + ":" + std::to_string(line) + ": " + sqlite3_errmsg(db);
    }
    if (next == start) break;  // nothing left but blanks or comments
  }
  return std::nullopt;
}
