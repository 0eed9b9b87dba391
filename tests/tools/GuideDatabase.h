#pragma once
// A guide database opened read-only for checks, and the checks that every
// guide (the sample and generated ones) must pass: enough named listings in
// each category view, each listing once, and every filter option narrowing its category.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class GuideDatabase {
 public:
  explicit GuideDatabase(const std::filesystem::path& file);
  ~GuideDatabase();
  GuideDatabase(const GuideDatabase&) = delete;
  GuideDatabase& operator=(const GuideDatabase&) = delete;

  // Every row of a query, each column as text ("NULL" for null); a failing query adds a test failure.
  std::vector<std::vector<std::string>> rows(const std::string& sql);
  // The first column of the first row as a number (0 without rows).
  int64_t number(const std::string& sql);
  // The number of listings with a name that a category view yields, under an optional extra condition.
  int64_t namedListings(const std::string& view, const std::string& condition = "");

 private:
  sqlite3* db_ = nullptr;
};

// The six category views.
const std::vector<std::string>& categoryViews();
// Adds a failure for each view with fewer than atLeast named listings.
void expectNamedListingsInEveryView(GuideDatabase& db, int64_t atLeast);
// Adds a failure for each view that yields a listing more than once.
void expectEachListingOnceInEveryView(GuideDatabase& db);
// Adds a failure for each filter option (neighbourhood, cuisine, "Open For", type,
// amenity, feature) that matches no listing of its category, or all of them.
void expectEveryFilterOptionNarrows(GuideDatabase& db);
