// The guide model against the raw libraries doing the same work, in one run,
// on generated guides of 5,000 and 50,000 listings:
//  1. start-up: LocationModel construction to the last enrichment answer of
//     allLocations, against the same statements through SQLite's C API;
//  2. dining filtered by two neighbourhoods and a cuisine, with a position,
//     to LocationsReceivedEvent and to its last enrichment answer;
//  3. an events feed of 10,000 events parsed, dated, categorised and sorted by
//     the model (from the moment its answer is on the loop), against
//     nlohmann's parse of the same text alone;
//  4. an events feed of one event of 100,000 keys, the same way.
// The guides and the feed come from velmora-guidegen (found beside this build,
// or given as --guidegen=PATH). After Google Benchmark's table it prints one
// line per case with both times and their ratio, and last the worst ratio.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "guide/Settings.h"
#include "guide/events/LocationsReceivedEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/Env.h"
#include "platform/data/Record.h"
#include "platform/map/GeoPoint.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using platform::Value;

// Each size gets its own generated guide and its own start-up and dining cases in main.
constexpr int kSizes[] = {5'000, 50'000};
constexpr int kEvents = 10'000;
constexpr int kManyKeys = 100'000;
constexpr int kFeedGuideSize = 20;            // listings of the guide the events run on
const std::string kNowhere = "http://127.0.0.1:9";  // nothing listens: the feeds fail at once

// Google Benchmark takes manual iteration times in seconds, whatever unit it prints.
double secondsOf(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ---- Generated guides ----------------------------------------------------------

struct Workspace {
  fs::path root;
  fs::path generator;

  // An empty root means that no folder was made, so nothing is removed. The error code overload
  // keeps a failed removal from throwing out of a destructor.
  ~Workspace() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

// First used in main, before a guide or a dining fixture exists. Statics are destroyed in reverse
// order of construction, so the fixtures go first and the folder is removed after them.
Workspace& workspace() {
  static Workspace w;
  return w;
}

// Runs the generator to its end and throws unless it exits with status 0, so callers may rely on
// its output file being complete.
void runGenerator(const std::vector<std::string>& args) {
  std::vector<std::string> all{workspace().generator.string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into the strings of all, which therefore must not grow or change after this
  // loop. The null pointer added below ends the list, as posix_spawn requires.
  for (auto& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start " + all[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal has no exit status, so WIFEXITED has to be asked first.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(all[0] + " failed");
}

// An installed guide of n listings whose storage already holds its copy, as on
// every start but the first.
struct GuideFiles {
  fs::path appDir;
  fs::path storageDir;
  fs::path storedDatabase() const { return storageDir / "ombry.db"; }
};

// Generates a guide on the first request for its size and hands out the same one afterwards. The
// returned reference stays valid because a std::map does not move its elements when others are
// added. Generation is slow, so callers ask before they start a clock.
const GuideFiles& guideOf(int listings) {
  static std::map<int, GuideFiles> guides;
  auto found = guides.find(listings);
  if (found != guides.end()) return found->second;
  const fs::path dir = workspace().root / ("guide-" + std::to_string(listings));
  GuideFiles files{dir / "app", dir / "storage"};
  fs::create_directories(files.appDir);
  fs::create_directories(files.storageDir);
  runGenerator({std::to_string(listings), (files.appDir / "ombry.db").string()});
  // The raw side opens this stored copy, not the one in the application folder.
  fs::copy_file(files.appDir / "ombry.db", files.storedDatabase());
  return guides.emplace(listings, files).first->second;
}

// Generated once and kept for both sides, so that the model and the bare parser read identical
// bytes.
const std::string& eventsFeed() {
  static const std::string text = [] {
    const fs::path file = workspace().root / "events.json";
    runGenerator({"--events", std::to_string(kEvents), file.string()});
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }();
  return text;
}

// One event whose keys are kManyKeys in all, the few that the model reads among them.
const std::string& manyKeysFeed() {
  static const std::string text = [] {
    std::string feed = R"([{"id":1,"start":"2024-05-03 18:00","categoryID":1,"headline":"Many keys")";
    // Counting starts at 4 because the opening text already holds four keys: id, start, categoryID
    // and headline. The loop adds key4 to key99999, which is 99,996 more and makes 100,000.
    for (int i = 4; i < kManyKeys; ++i) feed += ",\"key" + std::to_string(i) + "\":\"value " + std::to_string(i) + "\"";
    return feed + "}]";
  }();
  return text;
}

using Feed = const std::string& (*)();

// ---- The guide's side ------------------------------------------------------------

// The platform of one run over a guide, on the system clock.
struct Run {
  // Member order matters in this struct: the loop comes first because the client, the device and
  // the environment are built on it, and it is destroyed last. A model that uses env must be gone
  // before its Run is, which is why models are declared after it.
  explicit Run(const GuideFiles& guide) : files(guide.appDir, guide.storageDir) {}
  platform::EventLoop loop{platform::EventLoop::ClockKind::System};
  platform::FileSystem files;
  platform::HttpClient http{loop};
  platform::Device device{loop};
  platform::Env env{loop, files, http, device};
};

// Replaces three addresses with one server and leaves the other settings as built. The benchmarks
// pass loopback addresses only: one that refuses, or a FeedServer.
guide::Settings settingsFor(const std::string& server) {
  guide::Settings settings = guide::Settings::build();
  settings.contentServer = server;
  settings.syncServer = server;
  settings.webSite = server;
  return settings;
}

// ---- The raw side: the same statements, prepared once and bound -------------------

using RawValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One result row with its values in column order. A RawStatement finds the index for a name
// through column().
struct RawRow {
  std::vector<RawValue> values;
  std::vector<std::vector<RawRow>> extras;  // enrichment answers with rows
  std::optional<double> distance;
};

class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) {
    // Opened without the create flag, so a missing file is an error instead of a new empty
    // database that would make the raw side look fast.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + file.string());
  }
  // sqlite3_close refuses to close a connection that still has statements. Each RawStatement must
  // therefore be destroyed first, which its users ensure by declaring the database before the
  // statements.
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

// Owns one prepared statement and can be run again and again with new parameters. The unique_ptr
// makes it movable, which the vector of enrichments in rawStartup needs.
class RawStatement {
 public:
  RawStatement(const RawDatabase& db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length -1 means that the SQL ends at its null character. The persistent flag tells
    // SQLite that the statement will be kept and reused.
    if (sqlite3_prepare_v3(db.handle(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db.handle()));
    stmt_.reset(stmt);
  }

  // Binds the parameters, copies the whole result into rows, then resets the statement for its
  // next use. A Value that is not an integer is bound as text.
  std::vector<RawRow> run(const std::vector<Value>& params) {
    sqlite3_stmt* stmt = stmt_.get();
    for (std::size_t i = 0; i < params.size(); ++i) {
      // SQLite numbers parameters from 1, so params[0] goes to index 1.
      const int index = static_cast<int>(i + 1);
      if (params[i].isInt()) {
        sqlite3_bind_int64(stmt, index, params[i].asInt());
      } else {
        const std::string& text = params[i].asText();
        // SQLITE_STATIC makes SQLite use the text without copying it. The caller's params must
        // stay alive and unchanged until the bindings are cleared at the end of this method.
        sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
      }
    }
    std::vector<RawRow> rows;
    const int n = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      RawRow row;
      row.values.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER: row.values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, i))); break;
          case SQLITE_FLOAT: row.values.emplace_back(sqlite3_column_double(stmt, i)); break;
          // With no argument the variant takes its first alternative, monostate, which stands for
          // NULL. integerAt and numberAt then give no value for it.
          case SQLITE_NULL: row.values.emplace_back(); break;
          default: {
            // The text is fetched before its length, because fetching may convert the value and
            // the byte count has to describe the converted form. The pointer is valid only until
            // the next step, hence the copy. A null pointer is replaced by an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row.values.emplace_back(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
          }
        }
      }
      rows.push_back(std::move(row));
    }
    // Ends the read and makes the statement ready to step from the start. Resetting alone keeps
    // the bindings, so they are cleared separately, which also drops the pointers into params.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rows;
  }

  // Compares names exactly, including case, and throws when none matches, so a changed schema
  // stops the benchmark instead of reading a wrong column. Callers look an index up once and reuse
  // it for all rows.
  int column(std::string_view name) const {
    for (int i = 0; i < sqlite3_column_count(stmt_.get()); ++i)
      if (name == sqlite3_column_name(stmt_.get(), i)) return i;
    throw std::runtime_error("no column " + std::string(name));
  }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
  };
  std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

std::optional<std::int64_t> integerAt(const RawRow& row, int column) {
  // Only a value stored as an integer counts. NULL, a real number or text gives nothing, and the
  // caller then skips the enrichment for that row.
  if (auto* i = std::get_if<std::int64_t>(&row.values[static_cast<std::size_t>(column)])) return *i;
  return std::nullopt;
}

std::optional<double> numberAt(const RawRow& row, int column) {
  const RawValue& value = row.values[static_cast<std::size_t>(column)];
  if (auto* d = std::get_if<double>(&value)) return *d;
  // SQLite can hold a whole number as an integer, so a coordinate of 51 is accepted as 51.0.
  if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  return std::nullopt;
}

// Each is run once per raw start-up, with no parameters, before the listings are read.
const char* const kLookups[] = {
    "SELECT * FROM cuisines",          "SELECT * FROM neighborhoods",      "SELECT * FROM openfor",
    "SELECT * FROM priceranges",       "SELECT * FROM accommodationtypes", "SELECT * FROM amenities",
    "SELECT * FROM nightlifefeatures", "SELECT * FROM attractiontypes",    "SELECT * FROM shoppingTypes",
    "SELECT * FROM tourtypes",
};

// Used at start-up and again for each dining row, with the listing's id as its single parameter.
const char kCuisines[] =
    "SELECT CuisineID, CuisineName FROM cuisines WHERE CuisineID IN (SELECT CuisineID FROM restaurantcuisines "
    "WHERE LocationID = ?) ORDER BY CuisineName";
const char kNeighborhood[] = "SELECT * FROM vwNeighborhood WHERE NeighborhoodID = ?";

// The six enrichments of every open listing at start-up, in the model's order.
const char* const kStartupEnrichments[] = {
    kCuisines,
    "SELECT NightlifeFeatureID, NightlifeFeature FROM nightlifefeatures WHERE NightlifeFeatureID IN (SELECT "
    "NightlifeFeatureID FROM nightlifenightlifefeatures WHERE LocationID = ?) ORDER BY NightlifeFeature",
    "SELECT AccommodationTypeID, AccommodationType FROM accommodationtypes WHERE AccommodationTypeID IN (SELECT "
    "AccommodationTypeID FROM accommodations WHERE LocationID = ?) ORDER BY AccommodationType",
    "SELECT AttractionTypeID, AttractionType FROM attractiontypes WHERE AttractionTypeID IN (SELECT "
    "AttractionTypeID FROM attractionattractiontypes WHERE LocationID = ?) ORDER BY AttractionType",
    "SELECT ShoppingTypeID, ShoppingType FROM shoppingtypes WHERE ShoppingTypeID IN (SELECT ShoppingTypeID FROM "
    "shoppingshoppingtypes WHERE LocationID = ?) ORDER BY ShoppingType",
    "SELECT TourTypeID, TourType FROM tourtypes WHERE TourTypeID IN (SELECT TourTypeID FROM tourtourtypes WHERE "
    "LocationID = ?) ORDER BY TourType",
};

// ---- 1. Start-up ----------------------------------------------------------------

void guideStartup(benchmark::State& state, int listings) {
  const GuideFiles& files = guideOf(listings);
  const guide::Settings settings = settingsFor(kNowhere);
  std::size_t loaded = 0;
  for (auto _ : state) {
    Run run(files);
    const auto start = Clock::now();
    auto model = std::make_unique<guide::LocationModel>(run.env, settings);
    run.loop.runUntilIdle();
    // The time is taken before the end of the block, so destroying the model and the platform is
    // not counted.
    state.SetIterationTime(secondsOf(Clock::now() - start));
    loaded = model->allLocations.size();
  }
  state.counters["listings"] = static_cast<double>(loaded);
}

// The raw counterpart of guideStartup: it opens the database, reads the lookup tables, then the
// open listings, then the enrichments of each. Opening and preparing are inside the measured time.
void rawStartup(benchmark::State& state, int listings) {
  const GuideFiles& files = guideOf(listings);
  std::size_t loaded = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    RawDatabase db(files.storedDatabase());
    for (const char* sql : kLookups) {
      RawStatement lookup(db, sql);
      benchmark::DoNotOptimize(lookup.run({}));
    }
    RawStatement all(db, "SELECT * FROM locations WHERE OpenStatusID = 1");
    std::vector<RawRow> rows = all.run({});
    const int idColumn = all.column("LocationID");
    // Prepared once and run for each listing, so 1,000 open listings cost six preparations and
    // 6,000 runs.
    std::vector<RawStatement> enrichments;
    for (const char* sql : kStartupEnrichments) enrichments.emplace_back(db, sql);
    for (RawRow& row : rows) {
      const auto id = integerAt(row, idColumn);
      if (!id) continue;
      for (RawStatement& enrichment : enrichments) {
        auto answer = enrichment.run({Value(*id)});
        // Empty answers are dropped, so extras holds only enrichments that found something and its
        // positions do not tell which statement an answer came from.
        if (!answer.empty()) row.extras.push_back(std::move(answer));
      }
    }
    // Keeps the compiler from discarding rows that nothing else reads.
    benchmark::DoNotOptimize(rows);
    state.SetIterationTime(secondsOf(Clock::now() - start));
    loaded = rows.size();
  }
  state.counters["listings"] = static_cast<double>(loaded);
}

// ---- 2. A filtered dining query with a position -------------------------------------

// A started model over one guide with two neighbourhoods and a cuisine chosen
// for dining, and a position set; kept for all the dining benchmarks of its size.
struct DiningFixture {
  // Does the whole start-up here, outside the measured queries. The loop has to run until idle
  // before the checks below, because the neighbourhoods and cuisines come from the model's
  // queries.
  explicit DiningFixture(int listings) : run(guideOf(listings)) {
    const guide::Settings settings = settingsFor(kNowhere);
    model = std::make_unique<guide::LocationModel>(run.env, settings);
    run.loop.runUntilIdle();
    if (model->diningNeighborhoods.size() < 2 || model->cuisines.empty())
      throw std::runtime_error("the generated guide lacks neighbourhoods or cuisines");
    model->setCurrentToDoSection("dining");
    model->currentLatLng = platform::GeoPoint::of(settings.fallbackLatitude, settings.fallbackLongitude);
    // A filter needs both its category and its entries selected, so the categories are switched on
    // here and the single entries after them.
    model->diningFilterCats[0]->set("selected", true);  // neighbourhoods
    model->diningFilterCats[1]->set("selected", true);  // cuisines
    model->diningNeighborhoods[0]->set("selected", true);
    model->diningNeighborhoods[1]->set("selected", true);
    model->cuisines[0]->set("selected", true);
    // The listener captures this, so a fixture must not move. of() keeps each one behind a
    // unique_ptr for that reason.
    received = model->addEventListener(guide::LocationsReceivedEvent::RECEIVED,
                                       [this](const platform::Event&) { receivedAt = Clock::now(); });
  }

  static DiningFixture& of(int listings) {
    static std::map<int, std::unique_ptr<DiningFixture>> fixtures;
    // The lookup inserts a null pointer for a new size. If construction throws, the entry stays
    // null and the next call tries again.
    auto& fixture = fixtures[listings];
    if (!fixture) fixture = std::make_unique<DiningFixture>(listings);
    return *fixture;
  }

  // Runs the query to its last enrichment answer; returns the times to the
  // announcement and to the end; nothing when no announcement came.
  std::optional<std::pair<double, double>> query() {
    // Cleared so that a time left by the previous query cannot pass for an answer to this one.
    receivedAt = {};
    const auto start = Clock::now();
    model->getRestaurants(true);
    run.loop.runUntilIdle();
    const auto end = Clock::now();
    if (receivedAt == Clock::time_point{}) return std::nullopt;
    return std::pair{secondsOf(receivedAt - start), secondsOf(end - start)};
  }

  // Destruction runs from the bottom up: the subscription ends before the model goes, and the
  // model before the loop and environment it uses.
  Run run;
  std::unique_ptr<guide::LocationModel> model;
  platform::Subscription received;
  Clock::time_point receivedAt;
};

// The same statements on their own connection, each prepared once.
struct RawDining {
  // The members are initialised in the order of their declaration, so db must stay ahead of the
  // statements, and query ahead of the column indexes that are looked up in it.
  explicit RawDining(int listings, const guide::LocationModel::Statement& statement, platform::GeoPoint here)
      : db(guideOf(listings).storedDatabase()),
        query(db, statement.sql),
        cuisines(db, kCuisines),
        neighborhood(db, kNeighborhood),
        params(statement.params),
        here(here),
        idColumn(query.column("LocationID")),
        neighborhoodColumn(query.column("NeighborhoodID")),
        latColumn(query.column("GeoLatitude")),
        lngColumn(query.column("GeoLongitude")) {}

  // Returns two times from one start: to the rows with their distances, and to the last
  // enrichment. The second contains the first, so 2 ms for the rows and 3 ms for the enrichments
  // give 2 and 5.
  std::pair<double, double> run(std::size_t& count) {
    const auto start = Clock::now();
    std::vector<RawRow> rows = query.run(params);
    for (RawRow& row : rows) {
      // A row that lacks either coordinate gets no distance but stays in the result.
      auto lat = numberAt(row, latColumn);
      auto lng = numberAt(row, lngColumn);
      if (lat && lng)
        row.distance = guide::LocationModel::distanceBetweenCoordinates(platform::GeoPoint::of(*lat, *lng), here);
    }
    const auto rowsAt = Clock::now();
    // Counts down with an unsigned index: the test happens before the decrement, so three rows are
    // visited as 2, 1, 0 and an empty result is not entered.
    for (std::size_t i = rows.size(); i-- > 0;) {
      RawRow& row = rows[i];
      if (auto id = integerAt(row, idColumn)) {
        auto answer = cuisines.run({Value(*id)});
        if (!answer.empty()) row.extras.push_back(std::move(answer));
      }
      // A neighbourhood id that is missing, zero or negative costs no query.
      if (auto id = integerAt(row, neighborhoodColumn); id && *id > 0) {
        auto answer = neighborhood.run({Value(*id)});
        if (!answer.empty()) row.extras.push_back(std::move(answer));
      }
    }
    benchmark::DoNotOptimize(rows);
    count = rows.size();
    return {secondsOf(rowsAt - start), secondsOf(Clock::now() - start)};
  }

  RawDatabase db;
  RawStatement query, cuisines, neighborhood;
  std::vector<Value> params;
  platform::GeoPoint here;
  int idColumn, neighborhoodColumn, latColumn, lngColumn;
};

// Both dining cases run the complete query and differ only in which of its two times they report.
void guideDining(benchmark::State& state, int listings, bool toLastEnrichment) {
  DiningFixture& fixture = DiningFixture::of(listings);
  for (auto _ : state) {
    auto times = fixture.query();
    if (!times) {
      // Marks the case as failed. The reporter then keeps no time for it, and the summary leaves
      // the pair out.
      state.SkipWithError("the dining query was not answered");
      break;
    }
    state.SetIterationTime(toLastEnrichment ? times->second : times->first);
  }
  state.counters["rows"] = static_cast<double>(fixture.model->restaurants.size());
}

void rawDining(benchmark::State& state, int listings, bool toLastEnrichment) {
  DiningFixture& fixture = DiningFixture::of(listings);
  // Takes the SQL and parameters from the model itself, with the filters the fixture selected, so
  // both sides ask the same question. The position is set in the fixture's constructor, so it can
  // be dereferenced here.
  RawDining raw(listings, fixture.model->buildCategoryStatement("dining", true), *fixture.model->currentLatLng);
  std::size_t count = 0;
  for (auto _ : state) {
    auto [rows, end] = raw.run(count);
    state.SetIterationTime(toLastEnrichment ? end : rows);
  }
  state.counters["rows"] = static_cast<double>(count);
}

// ---- 3. The events feed -----------------------------------------------------------------

// Serves the feeds on loopback. The events answer waits until release(), so
// the model's start-up is over before it arrives; home configuration: none.
class FeedServer {
 public:
  explicit FeedServer(Feed events) {
    server_.Get("/appsync/events.json", [this, events](const httplib::Request&, httplib::Response& response) {
      std::unique_lock lock(mutex_);
      // Waiting gives up the mutex, so hold() and release() can run meanwhile. After 30 seconds
      // the answer goes out anyway, so a benchmark that never releases cannot block this thread
      // for good.
      changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
      response.set_content(events(), "application/json");
      // Counted under the mutex, then announced: release() is waiting for this number to rise.
      ++served_;
      changed_.notify_all();
    });
    // Answered at once and not held, because guideEvents waits for the model to list a deal before
    // it goes on.
    server_.Get("/appsync/deals-updates.php", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(R"([{"OfferID":1,"OfferTitle":"Two for one","LocationID":1}])", "application/json");
    });
    // Binding comes before the thread starts, so the port is known and baseUrl() is valid as soon
    // as the constructor is done.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
    // constructor then waits for the server to run, so the first request cannot come too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FeedServer() {
    {
      std::lock_guard lock(mutex_);
      // Frees a handler that may still be waiting. Without this, stopping the server and joining
      // its thread could take until the handler's 30 seconds are over.
      released_ = true;
    }
    changed_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Has to be called before the next model is created. The flag is still set from the previous
  // iteration and would let the events answer through during start-up.
  void hold() {
    std::lock_guard lock(mutex_);
    released_ = false;
  }
  // Lets the held events answer go and waits until it has been handed over.
  void release() {
    std::unique_lock lock(mutex_);
    // Read while the mutex is held, so the handler cannot count its answer between this line and
    // the wait. If the request has not arrived yet, the wait covers that too, up to its limit.
    const int before = served_;
    released_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(30), [&] { return served_ > before || !server_.is_running(); });
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  int served_ = 0;
};

// Runs the loop for a while without waiting on outstanding work.
void spin(platform::EventLoop& loop, std::chrono::milliseconds period) {
  const auto until = Clock::now() + period;
  while (Clock::now() < until)
    if (!loop.runOnce()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void guideEvents(benchmark::State& state, Feed feed) {
  const GuideFiles& files = guideOf(kFeedGuideSize);
  // Builds the text now, so that generating it does not happen inside the server's handler during
  // the first iteration.
  feed();
  FeedServer server(feed);
  const guide::Settings settings = settingsFor(server.baseUrl());
  std::size_t dated = 0;
  double toListed = 0, toSorted = 0;
  for (auto _ : state) {
    Run run(files);
    // The order in an iteration is hold, create the model, let start-up finish, release, then
    // measure. The loop is left alone between the release and the start of the clock, so the
    // answer waits in it and the transfer is not part of the time.
    server.hold();
    auto model = std::make_unique<guide::LocationModel>(run.env, settings);
    // Start-up and the other feeds; the events answer is held back meanwhile.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((model->tourTypes.empty() || model->deals.empty()) && Clock::now() < deadline) spin(run.loop, std::chrono::milliseconds(1));
    spin(run.loop, std::chrono::milliseconds(100));
    // The answer goes out; the client reads it and posts it to the idle loop.
    server.release();
    // release() returns once the handler has filled in its response, which is before the client
    // has read it. This pause leaves time for the transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    Clock::time_point listedAt, sortedAt;
    // Observing starts only now, so changes made during start-up are not seen. A reset marks the
    // parsed list and another kind of change the sorted one; when several come, the last time
    // stays.
    auto listed = model->eventsJSON.observe([&](const platform::ListChange& change) {
      (change.kind == platform::ListChange::Kind::Reset ? listedAt : sortedAt) = Clock::now();
    });
    const auto start = Clock::now();
    run.loop.runUntilIdle();
    const auto end = Clock::now();
    state.SetIterationTime(secondsOf(end - start));
    toListed += secondsOf(listedAt - start);
    toSorted += secondsOf(sortedAt - start);
    // Reported as a counter, so that a run whose events were not processed shows up as a low
    // number and not merely as a fast time.
    dated = static_cast<std::size_t>(std::count_if(model->eventsJSON.begin(), model->eventsJSON.end(),
                                                   [](const platform::RecordPtr& e) { return e->has("startDate"); }));
  }
  state.counters["dated"] = static_cast<double>(dated);
  // Where the time goes: to the parsed list, and to the sorted one.
  const double runs = static_cast<double>(state.iterations());
  // The sums are in seconds over all iterations: 0.5 s over 5 runs gives 1e3 * 0.5 / 5 = 100 ms.
  state.counters["listed_ms"] = 1e3 * toListed / runs;
  state.counters["sorted_ms"] = 1e3 * toSorted / runs;
}

void rawEvents(benchmark::State& state, Feed feed) {
  const std::string& text = feed();
  for (auto _ : state) {
    const auto start = Clock::now();
    // Only the parse is timed. The text is fetched before the loop, and the parsed tree is freed
    // after the time has been taken.
    auto parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
    state.SetIterationTime(secondsOf(Clock::now() - start));
  }
}

// ---- Registration and the summary ---------------------------------------------------------

struct Pair {
  std::string label;
  std::string guideName;
  std::string rawName;
};

std::vector<Pair>& pairs() {
  static std::vector<Pair> list;
  return list;
}

// Registers both sides with the same iteration count and with manual time, so the table shows what
// each side passes to SetIterationTime. The unit must stay milliseconds, because the summary
// prints the reported numbers as such.
template <typename GuideFn, typename RawFn>
void registerPair(const std::string& name, const std::string& label, int iterations, GuideFn guideFn, RawFn rawFn) {
  const std::string guideName = name + "/guide";
  const std::string rawName = name + "/raw";
  benchmark::RegisterBenchmark(guideName.c_str(), guideFn)
      ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(rawName.c_str(), rawFn)
      ->UseManualTime()->Iterations(iterations)->Unit(benchmark::kMillisecond);
  pairs().push_back({label, guideName, rawName});
}

// The console table, keeping each run's time per iteration in milliseconds.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}
  // Run here is the reporter's own type, inherited from the base class, and hides the platform
  // struct of the same name. The base call prints the usual table before the times are collected.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (!run.error_occurred && run.run_type == Run::RT_Iteration)
        millis[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> millis;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args;
  // Goes two levels up from the program: build/bench/guide_bench leads to
  // build/tools/guidegen/velmora-guidegen.
  fs::path generator = fs::absolute(argv[0]).parent_path().parent_path() / "tools" / "guidegen" / "velmora-guidegen";
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Taken out of the arguments here and kept from Google Benchmark, which does not know the
    // option.
    if (arg.starts_with("--guidegen=")) {
      generator = std::string(arg.substr(std::string_view("--guidegen=").size()));
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (!fs::exists(generator)) {
    std::fprintf(stderr, "guide generator not found: %s (build velmora-guidegen or pass --guidegen=PATH)\n",
                 generator.c_str());
    return 1;
  }

  Workspace& w = workspace();
  w.generator = generator;
  std::string root = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters in place, so root holds the real path
  // only after this call.
  if (!mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  w.root = root;

  for (int listings : kSizes) {
    const std::string n = std::to_string(listings);
    // The large guide gets fewer runs, since its start-up does about ten times the work.
    const int startupRuns = listings >= 50'000 ? 3 : 5;
    registerPair("startup/" + n, "start-up to the last enrichment, " + n + " listings", startupRuns,
                 [listings](benchmark::State& s) { guideStartup(s, listings); },
                 [listings](benchmark::State& s) { rawStartup(s, listings); });
    registerPair("dining-received/" + n, "filtered dining to the announcement, " + n + " listings", 50,
                 [listings](benchmark::State& s) { guideDining(s, listings, false); },
                 [listings](benchmark::State& s) { rawDining(s, listings, false); });
    registerPair("dining-enriched/" + n, "filtered dining to the last enrichment, " + n + " listings", 50,
                 [listings](benchmark::State& s) { guideDining(s, listings, true); },
                 [listings](benchmark::State& s) { rawDining(s, listings, true); });
  }
  // The two sides differ on purpose here: the model also dates, categorises and sorts, so the
  // ratio shows what that adds to a bare parse.
  registerPair("events/" + std::to_string(kEvents),
               "events feed parsed, dated, categorised, sorted vs parse alone, " + std::to_string(kEvents) + " events",
               5, [](benchmark::State& s) { guideEvents(s, eventsFeed); },
               [](benchmark::State& s) { rawEvents(s, eventsFeed); });
  registerPair("many-keys/" + std::to_string(kManyKeys),
               "events feed of one event of " + std::to_string(kManyKeys) + " keys vs parse alone", 5,
               [](benchmark::State& s) { guideEvents(s, manyKeysFeed); },
               [](benchmark::State& s) { rawEvents(s, manyKeysFeed); });

  SummaryReporter reporter;
  // Generating a guide, opening a database or preparing a statement may throw from inside a
  // benchmark. Returning from main normally still runs the static destructors, which remove the
  // temporary folder.
  try {
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "benchmark failed: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();

  double worst = 0;
  std::printf("\n");
  for (const Pair& pair : pairs()) {
    auto g = reporter.millis.find(pair.guideName);
    auto r = reporter.millis.find(pair.rawName);
    // A pair is missing a time when a filter on the command line left one side out or when a side
    // failed. It then takes no part in the worst ratio.
    if (g == reporter.millis.end() || r == reporter.millis.end()) continue;
    // 12 ms against 4 ms gives 3.00, so a higher ratio means a slower model. A raw time of zero
    // gives 0, which avoids the division and cannot become the worst.
    const double ratio = r->second > 0 ? g->second / r->second : 0;
    worst = std::max(worst, ratio);
    std::printf("%s: guide %.3f ms, raw %.3f ms, ratio %.2f\n", pair.label.c_str(), g->second, r->second, ratio);
  }
  std::printf("worst ratio: %.2f\n", worst);
  return 0;
}
