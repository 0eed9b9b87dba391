#pragma once
// Runs a text of SQL statements on an open database, one statement after the
// other. Returns nothing on success, else "NAME:LINE: message" for the first
// statement that fails (LINE is where that statement starts); the statements
// before it have run.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>

std::optional<std::string> runSqlScript(sqlite3* db, std::string_view sql, std::string_view name);
