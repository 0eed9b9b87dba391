/*
 * Builds a small SQLite guide with known contents and the platform parts to run a model on it.
 * installDatabase() joins the schema, the lookup rows, the listings and a test's own SQL into one
 * script and writes it to the application folder. exec() and query() open a short-lived connection
 * for each call, by default on the storage copy, which this code does not create itself.
 * startModel() then runs a model over the same folders until the loop is idle.
 */
#include "support/GuideFixture.h"

#include "guide/business/Bitly.h"
#include "guide/models/LocationModel.h"
#include "guide/models/ToursModel.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace support {

namespace {

// GeoLatitude and GeoLongitude have no declared type, so SQLite keeps NULL, text or a number just
// as inserted, which the odd coordinates below rely on. LocationID is a primary key, so extra SQL
// that reuses a sample id fails. The views pick rows by Kind; their LEFT JOINs keep listings
// without a type, such as restaurant 3, and give restaurant 1 two rows for its two cuisines.
constexpr const char* kSchema = R"sql(
CREATE TABLE locations (LocationID INTEGER PRIMARY KEY, LocationName1 TEXT, Kind TEXT, OpenStatusID INTEGER,
  NeighborhoodID INTEGER, GeoLatitude, GeoLongitude, MembershipStatusID INTEGER, PriceRangeID INTEGER);
CREATE TABLE neighborhoods (NeighborhoodID INTEGER, Neighborhood TEXT);
CREATE TABLE cuisines (CuisineID INTEGER, CuisineName TEXT);
CREATE TABLE openfor (OpenForID INTEGER, OpenForName TEXT);
CREATE TABLE priceranges (PriceRangeID INTEGER, PriceRangeName TEXT);
CREATE TABLE accommodationtypes (AccommodationTypeID INTEGER, AccommodationType TEXT);
CREATE TABLE amenities (AmenityID INTEGER, Amenity TEXT);
CREATE TABLE nightlifefeatures (NightlifeFeatureID INTEGER, NightlifeFeature TEXT);
CREATE TABLE attractiontypes (AttractionTypeID INTEGER, AttractionType TEXT);
CREATE TABLE shoppingtypes (ShoppingTypeID INTEGER, ShoppingType TEXT);
CREATE TABLE tourtypes (TourTypeID INTEGER, TourType TEXT);
CREATE TABLE categories (id INTEGER, name TEXT);
CREATE TABLE restaurantcuisines (LocationID INTEGER, CuisineID INTEGER);
CREATE TABLE restaurantopenfor (LocationID INTEGER, OpenForID INTEGER);
CREATE TABLE accommodations (LocationID INTEGER, AccommodationTypeID INTEGER);
CREATE TABLE accommodationamenities (LocationID INTEGER, AmenityID INTEGER);
CREATE TABLE nightlifenightlifefeatures (LocationID INTEGER, NightlifeFeatureID INTEGER);
CREATE TABLE attractionattractiontypes (LocationID INTEGER, AttractionTypeID INTEGER);
CREATE TABLE shoppingshoppingtypes (LocationID INTEGER, ShoppingTypeID INTEGER);
CREATE TABLE tourtourtypes (LocationID INTEGER, TourTypeID INTEGER);
CREATE TABLE mytrips (LocationID INTEGER, Category TEXT, EventID INTEGER, SolvaneID INTEGER);
-- The joins make a listing with several types appear once per type; DISTINCT removes the copies.
CREATE VIEW vwRestaurant AS SELECT l.* FROM locations l
  LEFT JOIN restaurantcuisines c ON c.LocationID = l.LocationID WHERE l.Kind = 'dining';
CREATE VIEW vwAccommodation AS SELECT l.* FROM locations l
  LEFT JOIN accommodations a ON a.LocationID = l.LocationID WHERE l.Kind = 'accommodations';
CREATE VIEW vwNightlife AS SELECT * FROM locations WHERE Kind = 'nightlife';
CREATE VIEW vwAttraction AS SELECT l.* FROM locations l
  LEFT JOIN attractionattractiontypes a ON a.LocationID = l.LocationID WHERE l.Kind = 'attractions';
CREATE VIEW vwShopping AS SELECT * FROM locations WHERE Kind = 'shopping';
CREATE VIEW vwTour AS SELECT * FROM locations WHERE Kind = 'tours';
CREATE VIEW vwNeighborhood AS SELECT NeighborhoodID, Neighborhood FROM neighborhoods;
)sql";

// Some rows are irregular: cuisine ids are not in order, category 7 appears twice under different
// names, and there is no neighborhood 0 or 9 although listings 4 and 5 name them. The price ranges
// cover 0 to 2, the values that id % 3 can give.
constexpr const char* kLookups = R"sql(
INSERT INTO neighborhoods VALUES (3, 'Old Quay'), (7, 'Marsh End');
INSERT INTO cuisines VALUES (12, 'Seafood'), (5, 'Creole'), (14, 'Vegan');
INSERT INTO openfor VALUES (1, 'Lunch'), (2, 'Dinner');
INSERT INTO priceranges VALUES (0, 'None'), (1, '$'), (2, '$$');
INSERT INTO accommodationtypes VALUES (1, 'Hotel'), (2, 'Guesthouse');
INSERT INTO amenities VALUES (1, 'Pool'), (2, 'Bar');
INSERT INTO nightlifefeatures VALUES (1, 'Live Music'), (2, 'Dancing');
INSERT INTO attractiontypes VALUES (1, 'Museum'), (2, 'History');
INSERT INTO shoppingtypes VALUES (1, 'Books'), (2, 'Outlet');
INSERT INTO tourtypes VALUES (1, 'Boat'), (2, 'Walking');
INSERT INTO categories VALUES (7, 'Music'), (3, 'Food'), (7, 'Concerts');
INSERT INTO restaurantcuisines VALUES (1, 12), (1, 5), (2, 12), (4, 14), (5, 5);
INSERT INTO restaurantopenfor VALUES (1, 1), (2, 2);
INSERT INTO accommodations VALUES (20, 1), (20, 2);
INSERT INTO accommodationamenities VALUES (20, 2), (20, 1);
INSERT INTO nightlifenightlifefeatures VALUES (30, 1);
INSERT INTO attractionattractiontypes VALUES (40, 1), (40, 2), (41, 1);
INSERT INTO shoppingshoppingtypes VALUES (50, 1), (51, 2);
INSERT INTO tourtourtypes VALUES (60, 1), (61, 2);
)sql";

struct Listing {
  // Also decides two columns: MembershipStatusID is id % 2 and PriceRangeID is id % 3, so listing
  // 5 gets 1 and 2. Changing an id changes these as well.
  int id;
  const char* name;  // null: no name
  const char* kind;
  int open;
  // Pasted without quotes, so "NULL" becomes a real SQL null.
  const char* neighborhood;  // SQL literal
  double miles;              // north of here; below 0: coordinates as coordinatesSql
  // This pointer, not the sign of miles, decides which coordinates are used. When it is set, miles
  // is ignored.
  const char* coordinatesSql;
};

constexpr Listing kListings[] = {
    {1, "Anchor Grill", "dining", 1, "3", 0.5, nullptr},
    {2, "bayou Kitchen", "dining", 1, "7", 2.0, nullptr},
    {3, "Cypress Table", "dining", 1, "3", 4.99, nullptr},
    {4, "Delta Diner", "dining", 1, "0", 5.01, nullptr},
    {5, "Ember", "dining", 1, "9", -1, "NULL, NULL"},
    {6, "Fennel", "dining", 1, "NULL", -1, "'abc', -75.0"},
    {7, "Gumbo House", "dining", 1, "7", 30, nullptr},
    {8, nullptr, "dining", 1, "3", 0.1, nullptr},
    {9, "   ", "dining", 1, "3", 0.1, nullptr},
    {10, "Harbor Oyster", "closed", 0, "3", 0.2, nullptr},
    {20, "Harbor Inn", "accommodations", 1, "3", 0.5, nullptr},
    {21, "Levee Lodge", "accommodations", 1, "7", 3, nullptr},
    {30, "Jazz Cellar", "nightlife", 1, "3", 0.3, nullptr},
    {31, "Night Owl", "nightlife", 1, "7", 0.8, nullptr},
    {40, "River Museum", "attractions", 1, "3", 0.4, nullptr},
    {41, "Zoo Gate", "attractions", 1, "7", 2, nullptr},
    {50, "Market Row", "shopping", 1, "3", 0.5, nullptr},
    {51, "Quay Outlet", "shopping", 1, "7", 3, nullptr},
    {60, "Swamp Tours", "tours", 1, "3", 0.5, nullptr},
    {61, "Ghost Walks", "tours", 1, "7", 20, nullptr},
};

std::string listingsSql() {
  std::string sql;
  // Used twice per listing: the coordinates are copied out before the statement overwrites them.
  // snprintf cuts at 255 characters, so a statement must stay shorter than that.
  char buffer[256];
  for (auto& l : kListings) {
    std::string coordinates = l.coordinatesSql ? l.coordinatesSql : "";
    if (!l.coordinatesSql) {
      // Six decimals are steps of about 0.00007 miles, fine enough to keep 4.99 and 5.01 apart.
      std::snprintf(buffer, sizeof buffer, "%.6f, %.6f", milesNorth(l.miles), GuideFixture::kHereLng);
      coordinates = buffer;
    }
    // The quotes are added here and nothing is escaped, so a name in the table must not contain a
    // single quote. A null name becomes SQL NULL, not an empty string.
    std::string name = l.name ? "'" + std::string(l.name) + "'" : "NULL";
    // Listing 1 gives VALUES (1, 'Anchor Grill', 'dining', 1, 3, 40.007229, -75.000000, 1, 1).
    std::snprintf(buffer, sizeof buffer, "INSERT INTO locations VALUES (%d, %s, '%s', %d, %s, %s, %d, %d);\n", l.id,
                  name.c_str(), l.kind, l.open, l.neighborhood, coordinates.c_str(), l.id % 2, l.id % 3);
    sql += buffer;
  }
  return sql;
}

std::filesystem::path makeRoot() {
  std::string pattern = (std::filesystem::temp_directory_path() / "guide-fixture-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  std::filesystem::path root(pattern);
  std::filesystem::create_directories(root / "app");
  std::filesystem::create_directories(root / "storage");
  return root;
}

// Owns one connection for the length of a scope, so the file is closed on return and also when
// exec() throws.
struct Database {
  explicit Database(const std::filesystem::path& file) {
    // sqlite3_open creates a missing file, so a wrong path shows up later as a missing table, not
    // here.
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Database() { sqlite3_close(db); }
  void exec(const std::string& sql) {
    char* error = nullptr;
    // Runs all statements in the string in turn and stops at the first that fails.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      // The text is copied before it is freed, as the exception is thrown after SQLite's buffer is
      // gone.
      std::string message = error ? error : "sqlite error";
      sqlite3_free(error);
      throw std::runtime_error(message);
    }
  }
  sqlite3* db = nullptr;
};

}  // namespace

double milesNorth(double miles) {
  // One degree of latitude is 3963 * pi / 180, about 69.17 miles, so 5.01 miles adds about 0.0724
  // degrees and gives 40.0724. A negative distance goes south.
  return GuideFixture::kHereLat + miles / (3963.0 * std::numbers::pi / 180);
}

GuideFixture::GuideFixture(bool install)
    : root(makeRoot()), appDir(root / "app"), storageDir(root / "storage"), files(appDir, storageDir) {
  // Without this the application folder stays empty, for tests of a guide with no installed
  // database.
  if (install) installDatabase();
}

GuideFixture::~GuideFixture() {
  // A screen made on this fixture may have built a single instance on its Env:
  // it goes now, while the Env it uses is still alive.
  guide::Bitly::reset();
  guide::ToursModel::reset();
  guide::LocationModel::reset();
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

void GuideFixture::installDatabase(const std::string& extraSql) {
  // The old file must go first, or CREATE TABLE would fail on a second call. Removing a file that
  // is not there is no error.
  std::filesystem::remove(installedDatabase());
  Database db(installedDatabase());
  // One transaction: if a statement fails, closing the connection rolls everything back and no
  // half-filled guide is left. extraSql runs last and can change the sample rows. It must end with
  // a semicolon, since COMMIT follows directly, and must not begin a transaction of its own.
  db.exec("BEGIN;" + std::string(kSchema) + kLookups + listingsSql() + extraSql + "COMMIT;");
}

void GuideFixture::exec(const std::string& sql, const std::filesystem::path& file) {
  Database db(file.empty() ? storedDatabase() : file);
  // No transaction is opened here, so unless sql begins one, statements before a failing one stay
  // in effect.
  db.exec(sql);
}

std::vector<std::vector<std::string>> GuideFixture::query(const std::string& sql, const std::filesystem::path& file) {
  Database db(file.empty() ? storedDatabase() : file);
  sqlite3_stmt* statement = nullptr;
  // Only the first statement of sql is prepared; anything after it is ignored. If preparing fails
  // there is no statement to finalize.
  if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db.db));
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    auto& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      // SQLite turns numbers into text here, so an integer 3 comes back as "3". The pointer holds
      // only until the next step, hence the copy into the row. A null column and the text 'NULL'
      // look the same to the caller.
      auto text = sqlite3_column_text(statement, i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  // Has to come before db goes out of scope: sqlite3_close refuses to close a connection that
  // still has an open statement.
  sqlite3_finalize(statement);
  return rows;
}

guide::Settings GuideFixture::settingsFor(const std::string& base) {
  // Default settings, not the built ones, so a model test does not depend on built values for the
  // fields set here.
  guide::Settings settings;
  settings.contentServer = base;
  settings.syncServer = base;
  settings.webSite = base;
  settings.pushSenderId = "100000000001";
  return settings;
}

std::unique_ptr<guide::LocationModel> GuideFixture::startModel(const std::string& base) {
  // Not installed as the single instance: the caller owns it and must let it go before the
  // fixture, whose Env it uses.
  auto model = std::make_unique<guide::LocationModel>(env, settingsFor(base));
  // Lets the work begun by the constructor finish, so the caller does not see a model halfway
  // through starting.
  loop.runUntilIdle();
  return model;
}

// The listeners capture this, so a log must stay at its address while it is subscribed. Types that
// were not asked for leave no trace. The parameter is called eventTypes because the name types
// would hide the member that the lambda fills.
EventLog::EventLog(platform::EventDispatcher& source, std::initializer_list<std::string> eventTypes) {
  for (auto& type : eventTypes)
    subscriptions_.push_back(
        source.addEventListener(type, [this](const platform::Event& event) { types.push_back(event.type()); }));
}

}  // namespace support
