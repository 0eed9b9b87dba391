/*
 * Runs SqlConnection against real SQLite files, from opening through queued statements to
 * destruction. openAsync and execute return before any answer exists; the callbacks are delivered
 * when the test runs the event loop, in the order the calls were made. Files are built directly
 * through the SQLite C API, so the connection under test plays no part in preparing its own data.
 */
#include "platform/sql/SqlConnection.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Mode = SqlConnection::Mode;

// "SELECT the count" of a recursive walk that keeps the worker busy for a while.
constexpr const char* kSlowCount =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000) "
    "SELECT count(*) AS total FROM c";

// Gives each test its own directory and a manually clocked loop. The loop is a fixture member, so
// it outlives the connections that test bodies build on it.
class SqlConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A random number and a clock reading make the name differ between tests and between test
    // processes running side by side.
    dir_ = fs::temp_directory_path() /
           ("velmora-sql-" + std::to_string(std::random_device{}()) + "-" +
            std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A database file built with the C API from a script.
  fs::path makeDatabase(const std::string& name, const std::string& script) {
    const fs::path file = dir_ / name;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    return file;
  }

  // Issues the statement and runs the loop until its answer came.
  SqlResult run(SqlConnection& sql, std::string text, std::vector<Value> params = {}) {
    std::optional<SqlResult> answer;
    // Capturing the local by reference works because the loop delivers the answer before this
    // function returns.
    sql.execute(std::move(text), std::move(params), [&](SqlResult r) { answer = std::move(r); });
    loop_.runUntilIdle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(SqlResult{});
  }

  void openOk(SqlConnection& sql, const fs::path& file, Mode mode = Mode::ReadOnly) {
    bool opened = false;
    sql.openAsync(file, mode, [&](bool ok, const std::string& error) {
      EXPECT_TRUE(ok) << error;
      opened = ok;
    });
    loop_.runUntilIdle();
    // A failed ASSERT here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(opened);
  }

  EventLoop loop_{EventLoop::ClockKind::Manual};
  fs::path dir_;
};

TEST_F(SqlConnectionTest, StatementsIssuedBeforeTheOpenRunAfterItInIssueOrder) {
  const auto file = makeDatabase("order.db", "CREATE TABLE t(x); INSERT INTO t VALUES (7);");
  SqlConnection sql(loop_);
  std::vector<std::string> answers;
  sql.openAsync(file, Mode::ReadOnly, [&](bool ok, const std::string&) { answers.push_back(ok ? "open" : "failed"); });
  sql.execute(kSlowCount, [&](SqlResult r) {
    // Inside a callback, ASSERT leaves just the lambda, so the final comparison then also sees an
    // entry missing from answers.
    ASSERT_TRUE(r.ok) << r.error;
    answers.push_back("slow " + r.rows.at(0)->get("total").toText());
  });
  // This query is far cheaper than the one before it, so it would answer first if statements could
  // overtake each other.
  sql.execute("SELECT x FROM t", [&](SqlResult r) {
    ASSERT_TRUE(r.ok) << r.error;
    answers.push_back("fast " + r.rows.at(0)->get("x").toText());
  });
  EXPECT_TRUE(answers.empty()) << "nothing is answered inside the calls";
  loop_.runUntilIdle();
  EXPECT_EQ(answers, (std::vector<std::string>{"open", "slow 1000000", "fast 7"}));
}

// Sorts too large for the page cache spill to temporary storage, which SQLite
// would otherwise put in the system's temporary folder.
TEST_F(SqlConnectionTest, TemporaryStorageIsKeptInMemory) {
  const auto file = makeDatabase("sort.db", "CREATE TABLE t(x);");
  for (Mode mode : {Mode::ReadOnly, Mode::ReadWrite}) {
    // temp_store is a setting of the single connection, so each mode needs a fresh one.
    SqlConnection sql(loop_);
    openOk(sql, file, mode);
    EXPECT_EQ(run(sql, "PRAGMA temp_store").rows.at(0)->get("temp_store").asInt(), 2) << "2 is MEMORY";
  }
}

TEST_F(SqlConnectionTest, BoundValuesRoundTripUnchanged) {
  const auto file = makeDatabase("bind.db", "CREATE TABLE notes(body TEXT);");
  SqlConnection sql(loop_);
  openOk(sql, file, Mode::ReadWrite);

  // Holds quotes, a zero byte and SQL after it. The length comes from sizeof less the terminator,
  // because building the string from the pointer alone would stop at the zero byte.
  static constexpr char kTricky[] = "it's \"quoted\"\0'); DROP TABLE notes; --";
  const std::string tricky(kTricky, sizeof kTricky - 1);
  const SqlResult insert = run(sql, "INSERT INTO notes(body) VALUES (?)", {tricky});
  ASSERT_TRUE(insert.ok) << insert.error;
  EXPECT_EQ(insert.rowsChanged, 1);

  // SQLite's length of a text stops at the first zero byte; cast to a blob, it counts all the
  // bytes.
  const SqlResult stored = run(sql, "SELECT body, length(CAST(body AS BLOB)) AS bytes FROM notes");
  ASSERT_TRUE(stored.ok) << stored.error;
  ASSERT_EQ(stored.rows.size(), 1u);
  EXPECT_EQ(stored.rows[0]->get("body").asText(), tricky);
  EXPECT_EQ(stored.rows[0]->get("bytes").asInt(), static_cast<std::int64_t>(tricky.size()));

  // ?5 names the fifth parameter again, so six columns are filled from five values, and dtype
  // tells how the Date was bound.
  const SqlResult echoed = run(sql, "SELECT ? AS i, ? AS r, ? AS b, ? AS n, ? AS d, typeof(?5) AS dtype",
                               {std::int64_t{INT64_MAX}, 2.5, true, nullptr, Date{1000}});
  ASSERT_TRUE(echoed.ok) << echoed.error;
  const Record& row = *echoed.rows.at(0);
  EXPECT_EQ(row.get("i").asInt(), INT64_MAX);
  EXPECT_TRUE(row.get("r").isReal());
  EXPECT_EQ(row.get("r").asReal(), 2.5);
  EXPECT_EQ(row.get("b").asInt(), 1);
  EXPECT_TRUE(row.get("n").isNull());
  EXPECT_EQ(row.get("dtype").asText(), "text");
}

TEST_F(SqlConnectionTest, RowsKeepColumnOrderAndStorageClasses) {
  // Column affinity decides what is stored: 'abc' can't become a REAL and stays text, 5 in a TEXT
  // column becomes '5', '3' in an INTEGER column becomes 3, and z, with no declared type, converts
  // nothing.
  const auto file = makeDatabase("classes.db",
                                 "CREATE TABLE v(r REAL, i INTEGER, t TEXT, b BLOB, z);"
                                 "INSERT INTO v VALUES ('abc', 2, 5, x'00ff41', NULL);"
                                 "INSERT INTO v VALUES (1, '3', 'x', NULL, 4.5);");
  SqlConnection sql(loop_);
  openOk(sql, file);
  const SqlResult result = run(sql, "SELECT z, r, i, t, b FROM v ORDER BY rowid");
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.rows.size(), 2u);

  std::vector<std::string> keys;
  for (const auto& [key, value] : result.rows[0]->fields()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "r", "i", "t", "b"}));

  const Record& first = *result.rows[0];
  EXPECT_TRUE(first.get("z").isNull());
  EXPECT_TRUE(first.get("r").isText());
  EXPECT_EQ(first.get("r").asText(), "abc");
  EXPECT_EQ(first.get("i").asInt(), 2);
  EXPECT_EQ(first.get("t").asText(), "5");
  // The literal is split so that A isn't read as part of the hex escape, and the length 3 keeps
  // the leading zero byte.
  EXPECT_EQ(first.get("b").asText(), std::string("\0\xff" "A", 3));

  const Record& second = *result.rows[1];
  EXPECT_TRUE(second.get("r").isReal());
  EXPECT_TRUE(second.get("i").isInt());
  EXPECT_EQ(second.get("z").asReal(), 4.5);
  EXPECT_TRUE(second.get("b").isNull());

  const SqlResult none = run(sql, "SELECT * FROM v WHERE i > ?", {100});
  EXPECT_TRUE(none.ok);
  EXPECT_TRUE(none.rows.empty());
}

TEST_F(SqlConnectionTest, ReusedStatementTakesNewParametersAndRunsOnlyItsFirstStatement) {
  const auto file = makeDatabase("reuse.db", "CREATE TABLE t(id, name); INSERT INTO t VALUES (1, 'one'), (2, 'two');");
  SqlConnection sql(loop_);
  openOk(sql, file, Mode::ReadWrite);
  // The same text runs three times; a value left from an earlier run would return the wrong name,
  // or a row for id 3.
  EXPECT_EQ(run(sql, "SELECT name FROM t WHERE id = ?", {1}).rows.at(0)->get("name").asText(), "one");
  EXPECT_EQ(run(sql, "SELECT name FROM t WHERE id = ?", {2}).rows.at(0)->get("name").asText(), "two");
  EXPECT_TRUE(run(sql, "SELECT name FROM t WHERE id = ?", {3}).rows.empty());

  EXPECT_TRUE(run(sql, "SELECT 1; DROP TABLE t").ok);
  EXPECT_EQ(run(sql, "SELECT count(*) AS n FROM t").rows.at(0)->get("n").asInt(), 2);

  const SqlResult tooMany = run(sql, "SELECT name FROM t WHERE id = ?", {1, 2});
  EXPECT_FALSE(tooMany.ok);
  EXPECT_FALSE(tooMany.error.empty());
}

TEST_F(SqlConnectionTest, FailedOpenFailsEveryQueuedStatement) {
  const fs::path missing = dir_ / "missing.db";
  const fs::path notADatabase = dir_ / "notes.txt";
  // SQLite can open such a file without reading it, so the failure has to be found before the open
  // is reported as done.
  std::ofstream(notADatabase) << "these are not the pages of a database, just some text that is long enough";

  for (const auto& [file, mode] : {std::pair{missing, Mode::ReadOnly}, std::pair{missing, Mode::ReadWrite},
                                   std::pair{notADatabase, Mode::ReadOnly}}) {
    SCOPED_TRACE(file.filename().string());
    SqlConnection sql(loop_);
    // Left empty, it also differs from false, so a callback that never came fails the check.
    std::optional<bool> opened;
    std::string openError;
    std::vector<SqlResult> results;
    sql.openAsync(file, mode, [&](bool ok, const std::string& error) {
      opened = ok;
      openError = error;
    });
    for (int i = 0; i < 2; ++i) sql.execute("SELECT 1", [&](SqlResult r) { results.push_back(std::move(r)); });
    loop_.runUntilIdle();
    EXPECT_EQ(opened, false);
    EXPECT_FALSE(openError.empty());
    ASSERT_EQ(results.size(), 2u);
    for (const auto& r : results) {
      EXPECT_FALSE(r.ok);
      EXPECT_FALSE(r.error.empty());
    }
  }
  EXPECT_FALSE(fs::exists(missing)) << "opening never creates the file";
}

TEST_F(SqlConnectionTest, FailingStatementDoesNotStopTheQueue) {
  const auto file = makeDatabase("errors.db", "CREATE TABLE t(x); INSERT INTO t VALUES (1);");
  SqlConnection sql(loop_);
  std::vector<SqlResult> results;
  auto keep = [&](SqlResult r) { results.push_back(std::move(r)); };
  sql.openAsync(file, Mode::ReadOnly, {});
  sql.execute("SELECT x FROM t", keep);
  sql.execute("SELECT x FROM no_such_table", keep);
  sql.execute("INSERT INTO t VALUES (2)", keep);
  sql.execute("SELECT count(*) AS n FROM t", keep);
  loop_.runUntilIdle();
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[0].ok);
  EXPECT_FALSE(results[1].ok);
  EXPECT_NE(results[1].error.find("no such table"), std::string::npos) << results[1].error;
  EXPECT_FALSE(results[2].ok) << "a read-only connection refuses writes";
  EXPECT_NE(results[2].error.find("readonly"), std::string::npos) << results[2].error;
  ASSERT_TRUE(results[3].ok);
  // Still 1: the refused INSERT left the table alone, and the statements after a failure still
  // ran.
  EXPECT_EQ(results[3].rows.at(0)->get("n").asInt(), 1);
}

TEST_F(SqlConnectionTest, DestroyingWithPendingWorkDropsTheAnswers) {
  const auto file = makeDatabase("drop.db", "CREATE TABLE t(x);");
  // Atomic, so that a callback run on the worker thread would still be counted without a data
  // race. It sits outside the block to outlive the connection.
  std::atomic<int> answered{0};
  {
    SqlConnection sql(loop_);
    sql.openAsync(file, Mode::ReadWrite, [&](bool, const std::string&) { ++answered; });
    sql.execute(kSlowCount, [&](SqlResult) { ++answered; });
    for (int i = 0; i < 20; ++i) sql.execute("INSERT INTO t VALUES (?)", {i}, [&](SqlResult) { ++answered; });
    // Let the worker get into the slow statement before the connection goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The loop first runs after the connection is gone, so even an answer already waiting for it
  // must be dropped.
  loop_.runUntilIdle();
  EXPECT_EQ(answered, 0);
}

TEST(SqlConnectionPlaceholders, ListsOneMarkPerValue) {
  // No values give an empty text, and four give three commas with none trailing.
  EXPECT_EQ(SqlConnection::placeholders(0), "");
  EXPECT_EQ(SqlConnection::placeholders(1), "?");
  EXPECT_EQ(SqlConnection::placeholders(4), "?,?,?,?");
}

}  // namespace
}  // namespace platform
