/*
 * Fills a new database in one run: schema, choice lists, fillGuide's listings with their links,
 * then a commit; the first failure returns its message and skips the commit. fillGuide reads the
 * choice ids back from the tables just loaded and deals the listings out to six categories in
 * turn. One category index c ties kNamePatterns, kCategories, choices and insertChoice together,
 * so their orders must agree. Remainders of k, the position within a category, pick the awkward
 * rows and the links, while Random supplies names, streets and positions.
 */
#include "GuideGenerator.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "FreshDatabase.h"
#include "GuideSql.h"
#include "Random.h"
#include "SqlScript.h"

namespace {

constexpr double kCenterLat = 29.957597;
constexpr double kCenterLng = -90.062853;
constexpr double kMilesPerDegree = 69.167;

const std::vector<std::string> kSyllablesA{"Vel", "Quil", "Zan", "Orv", "Bel", "Tam", "Rask", "Ivo",
                                           "Lum", "Cal", "Dra", "Fen", "Gor", "Hal", "Jast", "Kel",
                                           "Nim", "Pel", "Sor", "Tov", "Ul", "Wren", "Yar", "Mab"};
const std::vector<std::string> kSyllablesB{"ane", "ette", "ish", "by", "wick", "ley", "ara", "ine",
                                           "ock", "usk", "iel", "omme", "aro", "eth", "ova", "undy"};
const std::vector<std::string> kStreetSuffixes{"Street", "Avenue", "Lane", "Row", "Walk", "Boulevard", "Court", "Way"};

// Name patterns by category: what goes before and after an invented word.
using Pattern = std::pair<std::string, std::string>;
const std::vector<Pattern> kNamePatterns[6] = {
    {{"", "'s Kitchen"}, {"Café ", ""}, {"", " Oyster Room"}, {"The ", " Table"}, {"", " Smokehouse"}},
    {{"Hotel ", ""}, {"The ", " Inn"}, {"", " House"}, {"", " Suites"}, {"Maison ", ""}},
    {{"", " Lounge"}, {"The ", " Tap"}, {"Club ", ""}, {"", " Jazz Cellar"}, {"", " Rooftop"}},
    {{"", " Museum"}, {"", " Gardens"}, {"The ", " House Museum"}, {"", " Gallery"}, {"Old ", " Cemetery"}},
    {{"", " Antiques"}, {"", " Books"}, {"", " Market Hall"}, {"", " Records"}, {"", " Curio Shop"}},
    {{"", " Walking Tours"}, {"", " Riverboats"}, {"", " Ghost Walks"}, {"", " Wetland Skiffs"}, {"", " Trolley Rides"}},
};
const std::vector<std::string> kDescriptions{
    "Slow-simmered stews &amp; <b>fresh bread</b> every morning.",
    "A neighbourhood caf&eacute; &mdash; the kind where the staff remember your order.",
    "<p>Small stage, big sound: local jazz every&nbsp;night.</p>",
    "Three floors of furniture, maps &amp; oddments.<br/>Open Sundays.",
    "Two-hour strolls with a storyteller &amp; a lantern.",
};

// Each category's main choices: the link table, its choice column and the choice list.
struct Category {
  const char* linkTable;
  // Names a column in both tables: idsOf reads it from choices, and the link insert fills it in
  // linkTable.
  const char* column;
  const char* choices;
};
const Category kCategories[6] = {
    {"restaurantcuisines", "CuisineID", "cuisines"},
    {"accommodations", "AccommodationTypeID", "accommodationtypes"},
    {"nightlifenightlifefeatures", "NightlifeFeatureID", "nightlifefeatures"},
    {"attractionattractiontypes", "AttractionTypeID", "attractiontypes"},
    {"shoppingshoppingtypes", "ShoppingTypeID", "shoppingtypes"},
    {"tourtourtypes", "TourTypeID", "tourtypes"},
};

using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// Owns one prepared statement for repeated use. Copying is deleted because two owners would
// finalize the same handle, and each object must be gone before its connection closes.
class Statement {
 public:
  Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool valid() const { return statement_ != nullptr; }

  // Binds the values to ?1, ?2, ... and runs the statement once.
  bool run(const std::vector<SqlValue>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
      int at = static_cast<int>(i + 1);
      const SqlValue& v = values[i];
      if (auto* n = std::get_if<int64_t>(&v)) {
        sqlite3_bind_int64(statement_, at, *n);
      } else if (auto* d = std::get_if<double>(&v)) {
        sqlite3_bind_double(statement_, at, *d);
      } else if (auto* s = std::get_if<std::string>(&v)) {
        sqlite3_bind_text(statement_, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
      } else {
        sqlite3_bind_null(statement_, at);
      }
    }
    // An INSERT gives no rows, so success is SQLITE_DONE on the first step. The result is kept
    // before the reset, which readies the statement for its next run.
    int rc = sqlite3_step(statement_);
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    return rc == SQLITE_DONE;
  }

  std::vector<int64_t> column() {
    std::vector<int64_t> out;
    while (sqlite3_step(statement_) == SQLITE_ROW) out.push_back(sqlite3_column_int64(statement_, 0));
    sqlite3_reset(statement_);
    return out;
  }

  // The message belongs to the connection, not to this statement, so read it before another call
  // on db_ replaces it.
  std::string error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

std::string inventedWord(Random& rng) { return rng.pick(kSyllablesA) + rng.pick(kSyllablesB); }

std::string withCase(std::string name, bool upper) {
  for (auto& c : name) {
    // std::toupper and std::tolower need a value in the unsigned char range, and the bytes of an
    // accented letter, as in "Café", can be negative as plain char.
    auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
  }
  return name;
}

// Mostly within 1 mile or 1 to 3 miles of the centre; every tenth 5 to 30 miles out.
std::pair<double, double> pointFor(Random& rng, uint32_t k) {
  // k = 7 lies 5 to 30 miles out, k = 8 within 1 mile and k = 9 between 1.05 and 3; the gap keeps
  // the two nearer bands apart.
  double miles = k % 10 == 7 ? rng.uniform(5, 30) : k % 2 == 0 ? rng.uniform(0.05, 1) : rng.uniform(1.05, 3);
  double bearing = rng.uniform(0, 2 * std::numbers::pi);
  double lat = kCenterLat + miles * std::cos(bearing) / kMilesPerDegree;
  // The bearing counts from north. A degree of longitude shrinks with the cosine of the latitude,
  // here to about 59.9 miles; without that factor east-west distances would come out too short.
  double lng = kCenterLng + miles * std::sin(bearing) / (kMilesPerDegree * std::cos(kCenterLat * std::numbers::pi / 180));
  return {std::round(lat * 1e6) / 1e6, std::round(lng * 1e6) / 1e6};
}

std::string fourDigits(uint64_t n) {
  // The remainder leaves at most four digits, so the padding length cannot go below zero: 107
  // gives 0107 and 12345 gives 2345.
  std::string s = std::to_string(n % 10000);
  return std::string(4 - s.size(), '0') + s;
}

// Inserts the listings and their choices; the statements are done with when it returns.
std::optional<std::string> fillGuide(sqlite3* db, uint32_t count) {
  // Sorting fixes the order that the remainders below index into. A select that cannot be prepared
  // gives an empty list, which the checks below turn into an error.
  auto idsOf = [db](const std::string& table, const std::string& column) {
    Statement select(db, "SELECT " + column + " FROM " + table + " ORDER BY " + column);
    return select.valid() ? select.column() : std::vector<int64_t>{};
  };
  std::vector<int64_t> neighborhoods = idsOf("neighborhoods", "NeighborhoodID");
  std::vector<int64_t> openFor = idsOf("openfor", "OpenForID");
  std::vector<int64_t> amenities = idsOf("amenities", "AmenityID");
  std::vector<std::vector<int64_t>> choices;
  for (const auto& category : kCategories) choices.push_back(idsOf(category.choices, category.column));
  // Later code takes remainders by list.size(), so an empty list would mean a division by zero.
  for (const auto& list : choices) {
    if (list.empty()) return std::string("lookups.sql: a choice list is empty");
  }
  if (neighborhoods.empty() || openFor.empty() || amenities.empty()) {
    return std::string("lookups.sql: a choice list is empty");
  }

  // ?1 to ?17 follow the order of the values passed to run() below; City and State are fixed.
  Statement insertLocation(db,
                           "INSERT INTO locations (LocationID, ListingCategoryID, OpenStatusID, LocationName1, "
                           "Address1, City, State, Zip, Phone, TollFreePhone, GeoLatitude, GeoLongitude, "
                           "WebsiteURL, PriceRangeID, NeighborhoodID, PaymentMethods, MembershipStatusID, "
                           "ShortDescription, LongDescription) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, 'Velmora', 'VM', ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, "
                           "?15, ?16, ?17)");
  // Statement can be neither copied nor moved, so the vector holds pointers.
  std::vector<std::unique_ptr<Statement>> insertChoice;
  for (const auto& category : kCategories) {
    insertChoice.push_back(std::make_unique<Statement>(
        db, std::string("INSERT INTO ") + category.linkTable + " (LocationID, " + category.column + ") VALUES (?1, ?2)"));
  }
  Statement insertOpenFor(db, "INSERT INTO restaurantopenfor (LocationID, OpenForID) VALUES (?1, ?2)");
  Statement insertAmenity(db, "INSERT INTO accommodationamenities (LocationID, AmenityID) VALUES (?1, ?2)");
  if (!insertLocation.valid() || !insertOpenFor.valid() || !insertAmenity.valid()) return insertLocation.error();
  for (const auto& statement : insertChoice) {
    if (!statement->valid()) return statement->error();
  }

  Random rng(count);
  const char* payments[] = {"Cash, Cards", "Cards only", "Cash only", ""};
  for (uint32_t i = 1; i <= count; ++i) {
    // i = 1 to 6 give c = 0 to 5 with k = 1; i = 7 starts again at c = 0 with k = 2.
    int c = static_cast<int>((i - 1) % 6);  // category index
    uint32_t k = (i - 1) / 6 + 1;           // position within the category
    const auto& pattern = rng.pick(kNamePatterns[c]);
    // Drawn even when the name is replaced below, so the draws after it stay the same.
    SqlValue name = pattern.first + inventedWord(rng) + pattern.second;
    // k = 50 has a null name and k = 51 a blank one; k = 8 is lower case and k = 9 upper. The null
    // case leaves the chain, so std::get below finds a string.
    if (k % 97 == 50) {
      name = std::monostate{};
    } else if (k % 97 == 51) {
      name = std::string("  ");
    } else if (k % 13 == 8 || k % 13 == 9) {
      name = withCase(std::get<std::string>(name), k % 13 == 9);
    }
    auto [lat, lng] = pointFor(rng, k);
    SqlValue latitude = lat;
    SqlValue longitude = lng;
    if (k % 50 == 5) {
      latitude = longitude = std::monostate{};
    } else if (k % 50 == 6) {
      latitude = longitude = std::string("n/a");
    }
    // k = 14 gets 0 instead of a listed id; otherwise each next k moves five places on through the
    // list, wrapping at its end.
    int64_t neighborhood = k % 40 == 14 ? 0 : neighborhoods[(k * 5 + c) % neighborhoods.size()];
    std::string phone = "(555) 555-" + fourDigits(100 + (i * 7) % 100);
    std::string tollFree = k % 6 == 0 ? "1-877-555-" + fourDigits(100 + k % 100) : "";
    // k % 20 == 17 makes k odd, so tollFree is empty too and the listing has no number at all.
    if (k % 20 == 17) phone = "";
    std::string website = k % 7 == 3 ? "" : "www.listing" + std::to_string(i) + ".example";
    // The range depends on the category: 0 or 1 for c = 3, 1 to 3 for c = 5, and 0 to 4 for the
    // rest.
    int64_t price = c == 3 ? k % 2 : c == 5 ? 1 + k % 3 : k % 5;
    int64_t member = k % 3 == 0 ? 1 : 0;
    const std::string& description = kDescriptions[(k + static_cast<uint32_t>(c)) % kDescriptions.size()];
    std::string street = std::to_string(100 + rng.below(4900)) + " " + inventedWord(rng) + " " + rng.pick(kStreetSuffixes);

    // The Zip ends in the last digit of the neighbourhood id, so 12 gives 40112. k = 44 is the
    // first position with open status 0.
    if (!insertLocation.run({int64_t{i}, int64_t{c + 1}, int64_t{k % 89 == 44 ? 0 : 1}, name, street,
                             "4011" + std::to_string(neighborhood % 10), phone, tollFree, latitude, longitude,
                             website, price, neighborhood, std::string(payments[k % 4]), member, description,
                             description})) {
      return insertLocation.error();
    }
    // No random draws follow in the loop body, so skipping the rest does not shift later listings.
    if (k % 40 == 10) continue;  // a listing without choices

    const auto& list = choices[c];
    size_t first = (k + static_cast<uint32_t>(c)) % list.size();
    bool twice = c == 3 ? k % 17 == 11 : k % 4 == 1;
    // Can equal first: with three choices, c = 0 and k = 1 make both 1, and the check below then
    // avoids inserting the same pair twice.
    size_t second = (k * 3 + static_cast<uint32_t>(c) + 1) % list.size();
    if (!insertChoice[c]->run({int64_t{i}, list[first]})) return insertChoice[c]->error();
    if (twice && second != first && !insertChoice[c]->run({int64_t{i}, list[second]})) return insertChoice[c]->error();
    if (c == 0) {
      // One rule for each choice position, repeating after five. k = 1 meets the first and fourth;
      // k = 15 meets none.
      const bool rules[] = {k % 4 == 1, k % 6 == 2, k % 2 == 0, k % 5 != 0, k % 7 == 3};
      for (size_t o = 0; o < openFor.size(); ++o) {
        if (rules[o % 5] && !insertOpenFor.run({int64_t{i}, openFor[o]})) return insertOpenFor.error();
      }
    } else if (c == 1) {
      for (size_t a = 0; a < amenities.size(); ++a) {
        // Holds when a + 1 and k leave the same remainder by 4, so k = 1 gets a = 0, 4, 8 and so
        // on.
        if ((k * 7 + (a + 1) * 5) % 4 == 0 && !insertAmenity.run({int64_t{i}, amenities[a]})) {
          return insertAmenity.error();
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> generateGuide(uint32_t count, const std::filesystem::path& target) {
  FreshDatabase database(target);
  sqlite3* db = database.db();
  if (!db) return database.error();
  // The order matters: the choice lists need the tables, and fillGuide needs the lists.
  if (auto error = runSqlScript(db, kGuideSchemaSql, "schema.sql")) return error;
  if (auto error = runSqlScript(db, kGuideLookupsSql, "lookups.sql")) return error;
  if (auto error = fillGuide(db, count)) return error;
  if (!database.commit()) return database.error();
  return std::nullopt;
}
