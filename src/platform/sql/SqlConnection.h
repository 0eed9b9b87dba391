#pragma once
// An asynchronous connection to one SQLite 3 file. Statements run one at a
// time on a worker thread in the order issued; each answer comes back on the
// loop, in that order, never inside the call that issued it. Statements issued
// before the open completes wait for it; after a failed open every statement
// fails. A failing statement reports its error and the queue goes on.
// Values are bound as parameters (?), never spliced into the text; repeated
// statement texts are prepared once and reused. A text holding several
// statements runs only its first.
// Temporary storage (large sorts) is kept in memory, never in a file.
// Destroying the connection drops every answer not yet delivered.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Record.h"

namespace platform {

class EventLoop;

struct SqlResult {
  bool ok = false;
  std::string error;              // when !ok
  std::vector<RecordPtr> rows;    // keyed by column name, in column order; SQLite storage classes kept
  std::int64_t rowsChanged = 0;   // for INSERT, UPDATE, DELETE
};

class SqlConnection {
 public:
  using OpenCallback = std::function<void(bool ok, const std::string& error)>;
  using ResultCallback = std::function<void(SqlResult)>;
  enum class Mode { ReadOnly, ReadWrite };

  explicit SqlConnection(EventLoop& loop);
  ~SqlConnection();
  SqlConnection(const SqlConnection&) = delete;
  SqlConnection& operator=(const SqlConnection&) = delete;

  // Opens the file (never creating it); done runs on the loop.
  void openAsync(const std::filesystem::path& file, Mode mode, OpenCallback done);
  // Queues the statement with its bound parameters; done (may be empty) runs on the loop.
  void execute(std::string sql, std::vector<Value> params, ResultCallback done);
  void execute(std::string sql, ResultCallback done) { execute(std::move(sql), {}, std::move(done)); }
  // Runs done on the loop once every statement issued before this call has answered.
  void afterPending(std::function<void()> done);

  // "?,?,?" with n placeholders ("" for n = 0), for IN (...) lists; an empty
  // IN () list is valid in SQLite and matches nothing.
  static std::string placeholders(std::size_t n);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
