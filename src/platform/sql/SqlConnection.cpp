#include "platform/sql/SqlConnection.h"

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/loop/EventLoop.h"

namespace platform {
namespace {

// Enough for every statement text the guide repeats; texts built for IN lists
// of many lengths would otherwise keep growing the cache.
constexpr std::size_t kStatementCacheLimit = 128;
constexpr int kBusyTimeoutMs = 5'000;
// Rows are often annotated once they arrive (a distance, the answers of
// follow-up statements, a selection flag): each has room for a few more fields.
constexpr std::size_t kSpareFields = 4;

struct OpenJob {
  std::filesystem::path file;
  SqlConnection::Mode mode;
  SqlConnection::OpenCallback done;
};

struct StatementJob {
  std::string sql;
  std::vector<Value> params;
  SqlConnection::ResultCallback done;
};

struct Job {
  std::variant<OpenJob, StatementJob> work;
  EventLoop::WorkToken token;
};

// One prepared statement with the names of its result columns.
struct CachedStatement {
  sqlite3_stmt* stmt = nullptr;
  std::vector<std::string> columns;
  bool uniqueColumns = true;
  std::uint64_t lastUse = 0;
};

void readColumns(CachedStatement& entry) {
  const int n = sqlite3_column_count(entry.stmt);
  entry.columns.clear();
  entry.columns.reserve(static_cast<std::size_t>(n));
  std::unordered_set<std::string_view> seen;
  entry.uniqueColumns = true;
  for (int i = 0; i < n; ++i) {
    const char* name = sqlite3_column_name(entry.stmt, i);
    entry.columns.emplace_back(name ? name : "");
  }
  for (const auto& name : entry.columns) {
    if (!seen.insert(name).second) entry.uniqueColumns = false;
  }
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  if (value.isNull()) return sqlite3_bind_null(stmt, index);
  if (value.isBool()) return sqlite3_bind_int(stmt, index, value.asBool() ? 1 : 0);
  if (value.isInt()) return sqlite3_bind_int64(stmt, index, value.asInt());
  if (value.isReal()) return sqlite3_bind_double(stmt, index, value.asReal());
  if (value.isText()) {
    // The parameter outlives the execution; bindings are cleared right after it.
    const std::string& text = value.asText();
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  const std::string text = value.toText();
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string bytesOf(const void* data, int size) {
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

Value columnValue(sqlite3_stmt* stmt, int i) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT: {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      return Value(bytesOf(text, sqlite3_column_bytes(stmt, i)));
    }
    case SQLITE_BLOB: {
      const void* blob = sqlite3_column_blob(stmt, i);
      return Value(bytesOf(blob, sqlite3_column_bytes(stmt, i)));
    }
    default:
      return Value();
  }
}

}  // namespace

struct SqlConnection::Impl {
  explicit Impl(EventLoop& l) : loop(l) {}

  EventLoop& loop;
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  std::mutex mutex;
  std::condition_variable wake;
  // Swapped whole between the loop and the worker, so both vectors keep their
  // room and queueing a statement allocates nothing for the queue itself.
  std::vector<Job> queue;
  bool stopping = false;
  std::thread worker;

  // Guards db while it is opened or closed, so that shutdown can interrupt it.
  std::mutex dbMutex;
  sqlite3* db = nullptr;

  // Worker-only state.
  std::string openError = "no database is open";
  std::unordered_map<std::string, CachedStatement> cache;
  std::uint64_t useCounter = 0;

  void enqueue(std::variant<OpenJob, StatementJob> work) {
    Job job{std::move(work), loop.beginWork()};
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(job));
    }
    wake.notify_one();
  }
  void run();
  void open(OpenJob& job, std::vector<std::function<void()>>& answers);
  void closeDatabase();
  CachedStatement* prepare(const std::string& sql, std::string& error);
  void evictLeastRecent();
  SqlResult runStatement(StatementJob& job);

};

void SqlConnection::Impl::run() {
  // Jobs are taken a batch at a time and their answers posted together, so a
  // burst of small statements costs the loop one wake-up, not one each. A batch
  // is posted when it is full or the queue has run dry, so no answer waits long.
  constexpr std::size_t kBatch = 64;
  std::vector<Job> jobs;
  std::vector<std::function<void()>> answers;
  std::vector<EventLoop::WorkToken> tokens;
  auto flush = [&] {
    if (!answers.empty()) {
      // An answer may destroy the connection: the rest of the batch is then dropped.
      loop.postFromAnyThread([alive = alive, batch = std::move(answers)]() mutable {
        for (auto& answer : batch) {
          if (!alive->load()) return;
          answer();
        }
      });
      answers.clear();
    }
    tokens.clear();  // the work tokens go only after their answers are posted
  };
  for (;;) {
    {
      std::unique_lock lock(mutex);
      if (queue.empty()) {
        lock.unlock();
        flush();
        lock.lock();
      }
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      if (stopping) break;
      jobs.swap(queue);
    }
    for (Job& job : jobs) {
      if (auto* openJob = std::get_if<OpenJob>(&job.work)) {
        open(*openJob, answers);
      } else {
        auto& statement = std::get<StatementJob>(job.work);
        SqlResult result = runStatement(statement);
        if (statement.done) {
          // The statement's text and parameters were allocated on the loop's
          // thread: they go back with the answer and are freed there, so the
          // two threads do not contend for the allocator.
          answers.push_back([statement = std::move(statement), result = std::move(result)]() mutable {
            statement.done(std::move(result));
          });
        }
      }
      tokens.push_back(std::move(job.token));
      if (answers.size() >= kBatch) flush();
    }
    jobs.clear();
  }
  answers.clear();
  tokens.clear();
  closeDatabase();
}

void SqlConnection::Impl::open(OpenJob& job, std::vector<std::function<void()>>& answers) {
  closeDatabase();
  // Only the worker uses the handle (sqlite3_interrupt is safe from any thread),
  // so SQLite's own per-call locking is not needed.
  const int flags = (job.mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(job.file.c_str(), &handle, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(handle, kBusyTimeoutMs);
    // Sorts and temporary tables stay in memory: the app writes nowhere but its storage.
    rc = sqlite3_exec(handle, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) {
    // Opening is lazy: reading the schema tells a database from any other file.
    rc = sqlite3_exec(handle, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
  }
  std::string error;
  if (rc == SQLITE_OK) {
    std::lock_guard lock(dbMutex);
    db = handle;
  } else {
    error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    openError = error;
  }
  if (job.done) {
    answers.push_back([done = std::move(job.done), ok = rc == SQLITE_OK, error = std::move(error)] { done(ok, error); });
  }
}

void SqlConnection::Impl::closeDatabase() {
  for (auto& [text, entry] : cache) sqlite3_finalize(entry.stmt);
  cache.clear();
  std::lock_guard lock(dbMutex);
  if (db) sqlite3_close(db);
  db = nullptr;
}

void SqlConnection::Impl::evictLeastRecent() {
  auto oldest = cache.begin();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->second.lastUse < oldest->second.lastUse) oldest = it;
  }
  sqlite3_finalize(oldest->second.stmt);
  cache.erase(oldest);
}

CachedStatement* SqlConnection::Impl::prepare(const std::string& sql, std::string& error) {
  if (auto it = cache.find(sql); it != cache.end()) {
    it->second.lastUse = ++useCounter;
    return &it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement of the text is prepared; the rest is ignored.
  if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                         nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return nullptr;
  }
  if (!stmt) return nullptr;  // blank text or only a comment
  if (cache.size() >= kStatementCacheLimit) evictLeastRecent();
  CachedStatement& entry = cache[sql];
  entry.stmt = stmt;
  entry.lastUse = ++useCounter;
  readColumns(entry);
  return &entry;
}

SqlResult SqlConnection::Impl::runStatement(StatementJob& job) {
  SqlResult result;
  if (!db) {
    result.error = openError;
    return result;
  }
  CachedStatement* entry = prepare(job.sql, result.error);
  if (!entry) {
    result.ok = result.error.empty();
    return result;
  }
  sqlite3_stmt* stmt = entry->stmt;
  int rc = SQLITE_OK;
  for (std::size_t i = 0; i < job.params.size() && rc == SQLITE_OK; ++i) {
    rc = bindValue(stmt, static_cast<int>(i + 1), job.params[i]);
  }
  if (rc == SQLITE_OK) {
    const auto changesBefore = sqlite3_total_changes64(db);
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const int n = sqlite3_column_count(stmt);
      // A schema change re-prepares the statement, possibly with other columns.
      if (first && static_cast<std::size_t>(n) != entry->columns.size()) readColumns(*entry);
      first = false;
      auto record = std::make_shared<Record>();
      record->reserve(static_cast<std::size_t>(n) + kSpareFields);
      for (int i = 0; i < n; ++i) {
        if (entry->uniqueColumns) {
          record->append(entry->columns[static_cast<std::size_t>(i)], columnValue(stmt, i));
        } else {
          record->set(entry->columns[static_cast<std::size_t>(i)], columnValue(stmt, i));
        }
      }
      result.rows.push_back(std::move(record));
    }
    if (rc == SQLITE_DONE) {
      result.ok = true;
      if (sqlite3_total_changes64(db) != changesBefore) result.rowsChanged = sqlite3_changes64(db);
    }
  }
  if (!result.ok) {
    result.error = sqlite3_errmsg(db);
    result.rows.clear();
  }
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return result;
}

SqlConnection::SqlConnection(EventLoop& loop) : impl_(std::make_shared<Impl>(loop)) {
  impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

SqlConnection::~SqlConnection() {
  impl_->alive->store(false);
  std::vector<Job> dropped;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
    dropped.swap(impl_->queue);
  }
  {
    std::lock_guard lock(impl_->dbMutex);
    if (impl_->db) sqlite3_interrupt(impl_->db);
  }
  impl_->wake.notify_one();
  impl_->worker.join();
}

void SqlConnection::openAsync(const std::filesystem::path& file, Mode mode, OpenCallback done) {
  impl_->enqueue(OpenJob{file, mode, std::move(done)});
}

void SqlConnection::execute(std::string sql, std::vector<Value> params, ResultCallback done) {
  impl_->enqueue(StatementJob{std::move(sql), std::move(params), std::move(done)});
}

void SqlConnection::afterPending(std::function<void()> done) {
  // An empty text runs nothing; its answer comes in turn, after those issued before it.
  execute(std::string(), {}, [done = std::move(done)](SqlResult) { done(); });
}

std::string SqlConnection::placeholders(std::size_t n) {
  std::string text;
  if (n == 0) return text;
  text.reserve(2 * n - 1);
  text += '?';
  for (std::size_t i = 1; i < n; ++i) text += ",?";
  return text;
}

}  // namespace platform
