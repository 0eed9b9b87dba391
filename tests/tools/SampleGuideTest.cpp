// The bundled sample guide: ombry.db built from the SQL files with velmora-dbbuild,
// and the sample site's feeds, pictures and narration that the guide asks for.
#include <gtest/gtest.h>
#include <mpg123.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "GuideDatabase.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = VELMORA_DATA_DIR;
// Built from kData, so it must stay below it: within one source file such constants are
// initialised in order of definition, and kData would still be empty if this came first.
const fs::path kSite = kData / "sample-site";

// Does not throw on a missing or malformed file: the result is then a discarded value, neither
// array nor object. Callers check the type before they use the content.
nlohmann::json readJson(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Builds the database once for the whole suite, since that means running another program, and
// keeps its folder in a static member. GoogleTest makes a new fixture object for each test, so
// each test opens its own read-only connection, closed again when the fixture goes.
class SampleGuideTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    // The files run in the order given, the schema ahead of the files of rows; the last argument
    // is the output.
    auto [status, error] = ChildProcess::run({VELMORA_DBBUILD, (kData / "schema.sql").string(),
                                              (kData / "lookups.sql").string(), (kData / "ombry.sql").string(),
                                              (*folder_ / "ombry.db").string()});
    ASSERT_EQ(status, 0) << error;
  }
  static void TearDownTestSuite() {
    // Deleted here rather than left to static destruction, so the folder object's life ends with
    // the suite.
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override { db_ = std::make_unique<GuideDatabase>(*folder_ / "ombry.db"); }

  static TempFolder* folder_;
  std::unique_ptr<GuideDatabase> db_;
};

TempFolder* SampleGuideTest::folder_ = nullptr;

TEST_F(SampleGuideTest, EveryCategoryHasFortyNamedListingsEachOnceAndEveryFilterNarrows) {
  expectNamedListingsInEveryView(*db_, 40);
  expectEachListingOnceInEveryView(*db_);
  expectEveryFilterOptionNarrows(*db_);
}

// Guards the variety of the sample: if an edit of the SQL files removes the last row of some kind,
// the failure names that kind, and tests relying on such a row do not lose it unnoticed.
TEST_F(SampleGuideTest, HoldsARowOfEachAwkwardKind) {
  struct Case {
    const char* what;
    std::string sql;  // counts the rows of that kind
  };
  // The upper-case and lower-case queries leave out blank names, which equal both their LOWER and
  // UPPER forms. An unknown neighbourhood is an id above 0 that the view lacks, while 0 or null
  // means none. The distance queries ask for a real latitude because SQLite would read non-numeric
  // text as 0 and count it as far out. At this latitude 0.005 degrees each way stays within about
  // half a mile, and a sum above 0.08 degrees is at least some three and a half miles.
  const Case cases[] = {
      {"no name", "SELECT COUNT(*) FROM vwRestaurant WHERE LocationName1 IS NULL"},
      {"blank name", "SELECT COUNT(*) FROM vwShopping WHERE LocationName1 = '  '"},
      {"lower-case name", "SELECT COUNT(*) FROM locations WHERE LocationName1 = LOWER(LocationName1) "
                          "AND TRIM(LocationName1) <> ''"},
      {"upper-case name", "SELECT COUNT(*) FROM locations WHERE LocationName1 = UPPER(LocationName1) "
                          "AND TRIM(LocationName1) <> ''"},
      {"no position", "SELECT COUNT(*) FROM vwNightlife WHERE GeoLatitude IS NULL"},
      {"position no number", "SELECT COUNT(*) FROM vwAttraction WHERE typeof(GeoLatitude) = 'text'"},
      {"closed", "SELECT COUNT(*) FROM locations WHERE OpenStatusID <> 1"},
      {"attraction of two types", "SELECT COUNT(*) FROM (SELECT LocationID FROM attractionattractiontypes "
                                  "GROUP BY LocationID HAVING COUNT(*) > 1)"},
      {"restaurant without cuisine", "SELECT COUNT(*) FROM vwRestaurant WHERE LocationID NOT IN "
                                     "(SELECT LocationID FROM restaurantcuisines)"},
      {"no price range", "SELECT COUNT(*) FROM locations WHERE PriceRangeID = 0"},
      {"top price range", "SELECT COUNT(*) FROM locations WHERE PriceRangeID = 4"},
      {"member", "SELECT COUNT(*) FROM locations WHERE MembershipStatusID = 1"},
      {"not a member", "SELECT COUNT(*) FROM locations WHERE MembershipStatusID <> 1"},
      {"toll-free only", "SELECT COUNT(*) FROM locations WHERE COALESCE(Phone, '') = '' AND TollFreePhone <> ''"},
      {"no neighbourhood", "SELECT COUNT(*) FROM locations WHERE COALESCE(NeighborhoodID, 0) = 0"},
      {"unknown neighbourhood", "SELECT COUNT(*) FROM locations WHERE NeighborhoodID NOT IN "
                                "(SELECT NeighborhoodID FROM vwNeighborhood) AND NeighborhoodID > 0"},
      {"named references", "SELECT COUNT(*) FROM locations WHERE ShortDescription LIKE '%&eacute;%' OR "
                           "ShortDescription LIKE '%&mdash;%' OR ShortDescription LIKE '%&nbsp;%'"},
      {"markup", "SELECT COUNT(*) FROM locations WHERE ShortDescription LIKE '%<b>%'"},
      {"within a mile", "SELECT COUNT(*) FROM locations WHERE typeof(GeoLatitude) = 'real' AND "
                        "ABS(GeoLatitude - 29.957597) < 0.005 AND ABS(GeoLongitude + 90.062853) < 0.005"},
      {"far out", "SELECT COUNT(*) FROM locations WHERE typeof(GeoLatitude) = 'real' AND "
                  "ABS(GeoLatitude - 29.957597) + ABS(GeoLongitude + 90.062853) > 0.08"},
  };
  for (const auto& c : cases) EXPECT_GT(db_->number(c.sql), 0) << c.what;

  // Ordering without regard to case differs from ordering by character codes.
  const char* named = "FROM vwRestaurant WHERE LocationName1 IS NOT NULL AND TRIM(LocationName1) <> ''";
  // By character codes "Zoo" (Z is 90) comes before "apple" (a is 97); without regard to case it
  // comes after. The sample needs names for which the two orders differ, or a wrong sort could not
  // be noticed with it.
  EXPECT_NE(db_->rows(std::string("SELECT DISTINCT LocationName1 ") + named + " ORDER BY LocationName1 COLLATE NOCASE"),
            db_->rows(std::string("SELECT DISTINCT LocationName1 ") + named + " ORDER BY LocationName1"));
  // Closed listings stay out of the category views.
  EXPECT_EQ(db_->number("SELECT COUNT(*) FROM vwTour WHERE OpenStatusID <> 1"), 0);
}

TEST_F(SampleGuideTest, ChoiceListsAndSavedItemsStartAsTheGuideExpects) {
  // The whole list is compared, so an added or missing row fails too. There is no row for 0, the
  // value that listings without a price range carry.
  EXPECT_EQ(db_->rows("SELECT PriceRangeID, PriceRangeName FROM priceranges ORDER BY PriceRangeID"),
            (std::vector<std::vector<std::string>>{{"1", "$"}, {"2", "$$"}, {"3", "$$$"}, {"4", "$$$$"}}));
  EXPECT_EQ(db_->number("SELECT COUNT(*) FROM categories WHERE id = 7"), 2);
  EXPECT_EQ(db_->number("SELECT COUNT(*) FROM mytrips"), 0);
  EXPECT_GE(db_->number("SELECT COUNT(*) FROM neighborhoods"), 8);
  EXPECT_GE(db_->number("SELECT COUNT(*) FROM cuisines"), 12);
  // The guide names this table in mixed case.
  EXPECT_GT(db_->number("SELECT COUNT(*) FROM shoppingTypes"), 0);

  for (const char* table : {"restaurantcuisines", "restaurantopenfor", "accommodations", "accommodationamenities",
                            "nightlifenightlifefeatures", "attractionattractiontypes", "shoppingshoppingtypes",
                            "tourtourtypes"}) {
    // Counts the indexes whose first column (seqno 0) is LocationID. An index on CuisineID and
    // then LocationID would not count: it has LocationID at seqno 1 and cannot be searched by
    // listing alone.
    auto indexed = db_->number(std::string("SELECT COUNT(*) FROM pragma_index_list('") + table +
                               "') AS l JOIN pragma_index_info(l.name) AS i WHERE i.seqno = 0 AND "
                               "i.name = 'LocationID'");
    EXPECT_GE(indexed, 1) << table;
  }
}

// Ties both feeds to the database. Each deal must name a listing that exists, under the name
// stored there; events may point to no listing or to a missing one, but the feed must contain each
// variant.
TEST_F(SampleGuideTest, FeedsNameListingsThatExist) {
  auto deals = readJson(kSite / "appsync" / "deals-updates.php");
  ASSERT_TRUE(deals.is_array());
  int open = 0;
  for (const auto& deal : deals) {
    for (const char* key : {"OfferID", "OfferTitle", "OfferDetails", "Disclaimer", "StartDate", "EndDate",
                            "OfferPhone", "URL", "LocationID", "LocationName"}) {
      EXPECT_TRUE(deal.contains(key)) << key;
    }
    // The feed may give the id as text or as a number; both become text for the query, so "12" and
    // 12 find the same listing.
    std::string id = deal["LocationID"].is_string() ? deal["LocationID"].get<std::string>()
                                                    : std::to_string(deal["LocationID"].get<int>());
    auto listing = db_->rows("SELECT LocationName1, OpenStatusID FROM locations WHERE LocationID = " + id);
    // Fatal, because the lines below read listing[0].
    ASSERT_EQ(listing.size(), 1u) << id;
    EXPECT_EQ(listing[0][0], deal["LocationName"]) << id;
    // Deals for listings that are not open are allowed, as long as at least 8 belong to open ones.
    open += listing[0][1] == "1";
  }
  EXPECT_GE(open, 8);

  auto events = readJson(kSite / "appsync" / "events.json");
  ASSERT_TRUE(events.is_array());
  EXPECT_GE(events.size(), 15u);
  // Collects which variants occur. An event with a text id, a start and a known listing adds "text
  // id", "dated" and "listing"; the comparison after the loop passes only when all six labels have
  // turned up.
  std::set<std::string> kinds;
  for (const auto& event : events) {
    EXPECT_TRUE(event.contains("headline") && event.contains("locationID"));
    kinds.insert(event["id"].is_string() ? "text id" : "number id");
    kinds.insert(event.contains("start") ? "dated" : "undated");
    std::string location = event["locationID"];
    // Empty and "0" both mean no listing. Such events add no listing label, and an empty value
    // would also leave the query without an operand.
    if (location.empty() || location == "0") continue;
    kinds.insert(db_->number("SELECT COUNT(*) FROM locations WHERE LocationID = " + location) ? "listing"
                                                                                             : "missing listing");
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"text id", "number id", "dated", "undated", "listing", "missing listing"}));
}

TEST(SampleSiteTest, HomeConfigurationPointsAtTheSite) {
  auto config = readJson(kSite / "config" / "index.json");
  const auto& fields = config["page"]["custom_fields"];
  ASSERT_TRUE(fields.is_object());
  // Each field is an array whose first element holds the value as text, so the times are parsed
  // from strings of Unix seconds.
  long start = std::stol(fields["start_date_featured"][0].get<std::string>());
  long end = std::stol(fields["end_date_featured"][0].get<std::string>());
  // Start and end are bounds, not exact values: the featured period may be longer but has to cover
  // 2026 and 2027 in full.
  EXPECT_LE(start, 1767225600);  // 2026-01-01
  EXPECT_GE(end, 1830297599);    // 2027-12-31 23:59:59
  // The section codes accepted as targets; any other value in the configuration fails below.
  std::set<std::string> codes{"1-0", "3-2", "1-2", "2-2", "0-2", "things_to_do", "1-1",
                              "2-1", "3-1", "4-1", "5-1", "6-1", "7-1", "external"};
  // Each suffix makes two keys: "1" stands for target_section_1 and retina_image_1, "featured" for
  // target_section_featured and retina_image_featured.
  for (const std::string suffix : {"1", "2", "3", "4", "5", "6", "featured"}) {
    EXPECT_TRUE(codes.count(fields["target_section_" + suffix][0].get<std::string>())) << suffix;
    std::string image = fields["retina_image_" + suffix][0];
    const std::string base = "http://127.0.0.1:8765/";
    // rfind from position 0 can match only at the start, so this is a prefix test. It has to hold
    // before substr() cuts the base off. The base ends in a slash, which leaves a relative path; a
    // path with a leading slash would replace kSite when joined to it.
    ASSERT_EQ(image.rfind(base, 0), 0u) << image;
    EXPECT_TRUE(fs::is_regular_file(kSite / image.substr(base.size()))) << image;
  }
  EXPECT_TRUE(fields["featured_title"].is_array());
  EXPECT_TRUE(fs::is_regular_file(kSite / "app" / "pages" / "zorvex.html"));
}

// Every narration file the guide fetches for a tour is on the site and decodes.
TEST(SampleSiteTest, NarrationFilesOfEveryTourAreOnTheSite) {
  // Zero padding differs between the tours, so each has its own pattern: 7 becomes
  // 0236Treme_07.mp3, 0326RiverfrontFinal_007.mp3 or LGBT-6-7.mp3.
  auto name = [](const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return std::string(text);
  };
  std::vector<std::string> files;
  for (int n = 1; n <= 9; ++n) files.push_back(name("0236Treme_%02d.mp3", n));
  for (int n = 1; n <= 15; ++n) {
    // Number 6 is left out of this series, which makes 14 files here and 60 over the five tours.
    if (n != 6) files.push_back(name("0326RiverfrontFinal_%03d.mp3", n));
  }
  for (int n = 1; n <= 14; ++n) files.push_back(name("Canal-6-%02d.mp3", n));
  for (int n = 1; n <= 8; ++n) files.push_back(name("LGBT-6-%d.mp3", n));
  for (int n = 1; n <= 15; ++n) files.push_back(name("CP-%02d-1218.mp3", n));

  // One decoder serves all the files; the deleter frees it also when a fatal assertion leaves the
  // test early.
  auto decoder = std::unique_ptr<mpg123_handle, decltype(&mpg123_delete)>(mpg123_new(nullptr, nullptr), mpg123_delete);
  ASSERT_TRUE(decoder);
  for (const auto& file : files) {
    fs::path path = kSite / "appsync" / "toursaudio" / file;
    ASSERT_TRUE(fs::is_regular_file(path)) << file;
    ASSERT_EQ(mpg123_open(decoder.get(), path.c_str()), MPG123_OK) << file;
    // Scanning goes through the whole file, so the length below is counted and not estimated from
    // the file size.
    ASSERT_EQ(mpg123_scan(decoder.get()), MPG123_OK) << file;
    off_t samples = mpg123_length(decoder.get());
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(decoder.get(), &rate, &channels, &encoding);
    // The length counts samples per channel, so at 44100 Hz a second needs 44100 of them. An
    // unknown length is negative and fails as well.
    EXPECT_GE(samples, rate) << file;  // at least a second
    mpg123_close(decoder.get());
  }
}

TEST(SampleSiteTest, ToursFileNamesPicturesAndNarrationThatExist) {
  auto tours = readJson(kData / "tours.json");
  ASSERT_TRUE(tours["tours"].is_object());
  for (const char* key : {"treme", "riverfront", "canal", "lgbt", "citypark"}) {
    // On this non-const document a missing key yields null, so an absent tour fails the check
    // below by name.
    const auto& tour = tours["tours"][key];
    ASSERT_TRUE(tour.is_object()) << key;
    EXPECT_TRUE(tour["title"].is_string() && tour["intro_text"].is_string()) << key;
    // Pictures lie in two places: a tour's intro image directly under assets, the pictures of its
    // stops in a folder named after the tour's key.
    EXPECT_TRUE(fs::is_regular_file(kData / "assets" / tour["intro_image"].get<std::string>())) << key;
    ASSERT_TRUE(tour["route"].is_array() && !tour["route"].empty()) << key;
    ASSERT_TRUE(tour["stops"].is_array());
    EXPECT_GE(tour["stops"].size(), 1u);
    EXPECT_LE(tour["stops"].size(), 17u);
    for (const auto& stop : tour["stops"]) {
      EXPECT_TRUE(stop["lat"].is_number() && stop["lng"].is_number()) << key;
      // The tours file gives audio names without an extension: "CP-01-1218" stands for
      // CP-01-1218.mp3.
      EXPECT_TRUE(fs::is_regular_file(kSite / "appsync" / "toursaudio" / (stop["audio"].get<std::string>() + ".mp3")))
          << stop["audio"];
      for (const auto& image : stop["images"]) {
        for (const char* picture : {"fullsize", "thumb"}) {
          EXPECT_TRUE(fs::is_regular_file(kData / "assets" / key / image[picture].get<std::string>()))
              << image[picture];
        }
      }
    }
  }
}

}  // namespace
