/*
 * Runs SQL on a guide file and turns the results into test expectations. Each query goes through
 * rows(), which gives text; number() reads the first value of that, and namedListings() builds the
 * count that the checks compare. Problems with opening or preparing are reported as non-fatal test
 * failures, so a check carries on and can report more than one. The filter check combines the
 * table of filters below with the option ids found in the database.
 */
#include "GuideDatabase.h"

#include <gtest/gtest.h>

namespace {

// Shared by every named count, so totals and filtered counts leave out the same rows: null names,
// empty ones and those of spaces only.
const char* const kNamed = "LocationName1 IS NOT NULL AND TRIM(LocationName1) <> ''";

// One filter of a category: the view it narrows, its option list and the
// guide's clause for it, written before the option's id and ")" or "))".
struct Filter {
  std::string view;
  std::string options;
  std::string idColumn;
  std::string clause;
};

std::vector<Filter> filters() {
  std::vector<Filter> out;
  // Tours have no neighbourhood filter, so vwTour is not in this list.
  for (const char* view : {"vwRestaurant", "vwAccommodation", "vwNightlife", "vwAttraction", "vwShopping"}) {
    out.push_back({view, "neighborhoods", "NeighborhoodID", "NeighborhoodID IN ("});
  }
  // Leaves two parentheses open. For cuisine 3 the finished clause is LocationID IN (SELECT
  // LocationID FROM restaurantcuisines WHERE CuisineID IN (3)).
  auto link = [](const std::string& table, const std::string& column) {
    return "LocationID IN (SELECT LocationID FROM " + table + " WHERE " + column + " IN (";
  };
  out.push_back({"vwRestaurant", "cuisines", "CuisineID", link("restaurantcuisines", "CuisineID")});
  out.push_back({"vwRestaurant", "openfor", "OpenForID", link("restaurantopenfor", "OpenForID")});
  out.push_back({"vwAccommodation", "accommodationtypes", "AccommodationTypeID",
                 link("accommodations", "AccommodationTypeID")});
  out.push_back({"vwAccommodation", "amenities", "AmenityID", link("accommodationamenities", "AmenityID")});
  out.push_back({"vwNightlife", "nightlifefeatures", "NightlifeFeatureID",
                 link("nightlifenightlifefeatures", "NightlifeFeatureID")});
  out.push_back({"vwAttraction", "attractiontypes", "AttractionTypeID",
                 link("attractionattractiontypes", "AttractionTypeID")});
  out.push_back({"vwShopping", "shoppingtypes", "ShoppingTypeID", link("shoppingshoppingtypes", "ShoppingTypeID")});
  out.push_back({"vwTour", "tourtypes", "TourTypeID", link("tourtourtypes", "TourTypeID")});
  return out;
}

}  // namespace

GuideDatabase::GuideDatabase(const std::filesystem::path& file) {
  // Opened read-only, a missing file is an error and is not created as an empty database.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file;
  }
}

GuideDatabase::~GuideDatabase() { sqlite3_close(db_); }

std::vector<std::vector<std::string>> GuideDatabase::rows(const std::string& sql) {
  std::vector<std::vector<std::string>> out;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
    return out;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    auto& row = out.emplace_back();
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      auto text = sqlite3_column_text(statement, i);
      // The text belongs to the statement and lasts only until the next step, so it is copied
      // here.
      row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
  }
  sqlite3_finalize(statement);
  return out;
}

int64_t GuideDatabase::number(const std::string& sql) {
  auto result = rows(sql);
  // std::stoll throws on text such as "NULL", so the query has to yield a number, as a COUNT does.
  return result.empty() || result[0].empty() ? 0 : std::stoll(result[0][0]);
}

int64_t GuideDatabase::namedListings(const std::string& view, const std::string& condition) {
  // The condition goes in without parentheses of its own; one with a top-level OR would have to
  // bring them.
  return number("SELECT COUNT(DISTINCT LocationID) FROM " + view + " WHERE " +
                (condition.empty() ? "" : condition + " AND ") + kNamed);
}

const std::vector<std::string>& categoryViews() {
  static const std::vector<std::string> views{"vwRestaurant", "vwAccommodation", "vwNightlife",
                                              "vwAttraction", "vwShopping",      "vwTour"};
  return views;
}

void expectNamedListingsInEveryView(GuideDatabase& db, int64_t atLeast) {
  for (const auto& view : categoryViews()) EXPECT_GE(db.namedListings(view), atLeast) << view;
}

void expectEachListingOnceInEveryView(GuideDatabase& db) {
  for (const auto& view : categoryViews()) {
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + view), db.number("SELECT COUNT(DISTINCT LocationID) FROM " + view))
        << view;
  }
}

void expectEveryFilterOptionNarrows(GuideDatabase& db) {
  for (const auto& filter : filters()) {
    int64_t all = db.namedListings(filter.view);
    auto ids = db.rows("SELECT " + filter.idColumn + " FROM " + filter.options);
    // Without this an empty option list would pass, as the loop below would check nothing.
    EXPECT_FALSE(ids.empty()) << filter.options;
    for (const auto& id : ids) {
      // A clause with a sub-select has two parentheses to close, a plain column list one.
      std::string close = filter.clause.find("SELECT") == std::string::npos ? ")" : "))";
      int64_t matched = db.namedListings(filter.view, filter.clause + id[0] + close);
      EXPECT_GE(matched, 1) << filter.view << " " << filter.options << " " << id[0];
      // An option matching every named listing would filter nothing: of 40 listings it must match
      // 1 to 39.
      EXPECT_LT(matched, all) << filter.view << " " << filter.options << " " << id[0];
    }
  }
}
