// velmora-dbbuild: SQL files in order into a fresh database file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "GuideDatabase.h"
#include "TempFolder.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before a tool is
// started on it.
void writeFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DbBuildTest, RunsTheFilesInOrderIntoANewDatabase) {
  TempFolder folder;
  writeFile(folder / "a.sql", "-- a table\nCREATE TABLE t (n INTEGER, s TEXT);\n");
  // Inserts into the table that a.sql creates, so the run succeeds only in the given order. The
  // doubled quote is SQL's escape and is stored as one: it's.
  writeFile(folder / "b.sql", "INSERT INTO t VALUES (1, 'it''s');\nINSERT INTO t VALUES (2, 'x');\n-- done\n");
  // Not a database, so the queries below can only succeed if the tool replaced it.
  writeFile(folder / "out.db", "an older file");
  auto [status, error] = ChildProcess::run({VELMORA_DBBUILD, (folder / "a.sql").string(), (folder / "b.sql").string(),
                                            (folder / "out.db").string()});
  ASSERT_EQ(status, 0) << error;
  GuideDatabase db(folder / "out.db");
  EXPECT_EQ(db.rows("SELECT n, s FROM t ORDER BY n"),
            (std::vector<std::vector<std::string>>{{"1", "it's"}, {"2", "x"}}));
  EXPECT_FALSE(std::filesystem::exists(folder / "out.db.tmp"));
}

TEST(DbBuildTest, FailsOnBadSqlAndLeavesTheOldFile) {
  TempFolder folder;
  writeFile(folder / "good.sql", "CREATE TABLE t (n INTEGER);\n");
  writeFile(folder / "bad.sql", "INSERT INTO t VALUES (1);\n\n-- next\nINSERT INTO nowhere VALUES (2);\n");
  writeFile(folder / "out.db", "an older file");
  struct Case {
    std::vector<std::string> files;
    std::string message;
  };
  const Case cases[] = {
      {{"good.sql", "bad.sql"}, "bad.sql:4: no such table: nowhere"},
      {{"good.sql", "missing.sql"}, "cannot read"},
  };
  // Both cases share one out.db, which must come through each failed run unchanged.
  for (const auto& c : cases) {
    std::vector<std::string> args{VELMORA_DBBUILD};
    for (const auto& f : c.files) args.push_back((folder / f).string());
    args.push_back((folder / "out.db").string());
    auto [status, error] = ChildProcess::run(args);
    EXPECT_EQ(status, 1) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(readFile(folder / "out.db"), "an older file");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.db.tmp"));
  }
  // With a single path there is no SQL file to run: a usage error, told apart by status 2 from the
  // 1 of a failed build.
  EXPECT_EQ(ChildProcess::run({VELMORA_DBBUILD, (folder / "out.db").string()}).first, 2);
}

}  // namespace
