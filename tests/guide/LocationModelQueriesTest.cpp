// The category queries: statements, distances and limits, enrichment, Near Me,
// an event's listing and the great-circle distance.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "guide/events/LocationsReceivedEvent.h"
#include "guide/models/LocationModel.h"
#include "support/GuideFixture.h"

namespace {

using guide::LocationModel;
using guide::LocationsReceivedEvent;
using platform::RecordList;
using platform::Value;
using support::EventLog;
using support::GuideFixture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// In the order of the statement's NOCASE collation. A plain byte comparison would put the
// lower-case "bayou Kitchen" after "Gumbo House".
constexpr const char* kAllDining[] = {"Anchor Grill", "bayou Kitchen", "Cypress Table", "Delta Diner",
                                      "Ember",        "Fennel",        "Gumbo House"};

std::vector<std::string> names(const RecordList& list) {
  std::vector<std::string> out;
  for (auto& record : list) out.push_back(record->get("LocationName1").asText());
  return out;
}

// Pointers to members, so that one parametrised test can run the same steps on any category. The
// first flag of the query asks for the filters to be applied.
struct Category {
  void (LocationModel::*query)(bool, bool);
  RecordList LocationModel::*collection;
  RecordList LocationModel::*filterCats;
};
const std::map<std::string, Category> kCategories = {
    {"dining", {&LocationModel::getRestaurants, &LocationModel::restaurants, &LocationModel::diningFilterCats}},
    {"accommodations",
     {&LocationModel::getAccommodations, &LocationModel::accommodations, &LocationModel::accommodationsFilterCats}},
    {"nightlife", {&LocationModel::getNightlife, &LocationModel::nightlife, &LocationModel::nightlifeFilterCats}},
    {"attractions",
     {&LocationModel::getAttractions, &LocationModel::attractions, &LocationModel::attractionFilterCats}},
    {"shopping", {&LocationModel::getShopping, &LocationModel::shopping, &LocationModel::shoppingFilterCats}},
    {"tours", {&LocationModel::getTours, &LocationModel::tours, &LocationModel::toursFilterCats}},
};

// Gives null for a name without a section. The tests use the result unchecked, so they must pass a
// name the model has.
platform::RecordPtr section(LocationModel& model, const std::string& name) {
  for (auto& s : model.toDoSections)
    if (s->get("name").asText() == name) return s;
  return nullptr;
}

// ---- The statement, its parameters and what it finds ---------------------------

struct Choice {
  std::string list;      // option list, also the FilterCategory id
  std::vector<int> ids;  // options chosen; none: the category marked without options
};
struct StatementCase {
  std::string category;
  bool filtered;
  // The order matters to the test only because the statement must not follow it.
  std::vector<Choice> choices;  // in the order the visitor made them
  std::string where;            // between the statement's start and its ordering clause
  std::vector<int> params;
  std::vector<std::string> found;
};

// Closes the WHERE clause of each expected statement, filtered or not, which keeps listings with a
// null or blank name out of the results.
const std::string kNamed = "LocationName1 IS NOT NULL AND TRIM(LocationName1) <> ''";
const std::vector<std::string> kDining(std::begin(kAllDining), std::end(kAllDining));

class CategoryStatement : public ::testing::TestWithParam<StatementCase> {};

// Checks the statement text and its parameters first, then runs the category's real query and
// checks the rows. The first half catches a wrong clause that happens to find the right listings;
// the second catches a statement that reads well but finds the wrong ones.
TEST_P(CategoryStatement, FollowsTheFilterCategoriesAndFindsTheirListings) {
  const StatementCase& c = GetParam();
  GuideFixture fx;
  auto model = fx.startModel();
  const Category& category = kCategories.at(c.category);
  // A choice has two marks, one on the option and one on its filter category. A case without ids
  // sets just the category's mark, which gives the empty IN () list.
  for (auto& choice : c.choices) {
    for (auto& option : *model->optionList(choice.list))
      for (int id : choice.ids)
        if (option->get("id").asInt() == id) option->set("selected", true);
    for (auto& cat : (*model).*category.filterCats)
      if (cat->get("id").asText() == choice.list) cat->set("selected", true);
  }

  auto statement = model->buildCategoryStatement(c.category, c.filtered);
  // Attractions are read without DISTINCT, which is why River Museum may appear twice in the
  // unfiltered result below.
  static const std::map<std::string, std::string> kBase = {
      {"dining", "SELECT DISTINCT * FROM vwRestaurant"},   {"accommodations", "SELECT DISTINCT * FROM vwAccommodation"},
      {"nightlife", "SELECT DISTINCT * FROM vwNightlife"}, {"attractions", "SELECT * FROM vwAttraction"},
      {"shopping", "SELECT DISTINCT * FROM vwShopping"},   {"tours", "SELECT DISTINCT * FROM vwTour"}};
  EXPECT_EQ(statement.sql, kBase.at(c.category) + c.where + " ORDER BY LocationName1 COLLATE NOCASE");
  // Turns the plain integers of the case into the value type that the statement binds.
  std::vector<Value> params(c.params.begin(), c.params.end());
  EXPECT_EQ(statement.params, params);

  ((*model).*category.query)(c.filtered, false);
  fx.loop.runUntilIdle();
  EXPECT_EQ(names((*model).*category.collection), c.found);
}

// Clauses and parameters come in a fixed order, not the order of choice. For dining, cuisine 12 is
// chosen first and then neighbourhoods 7 and 3, yet the neighbourhood clause leads and the
// parameters are 3, 7, 12. There must be one question mark for each parameter. A marked category
// without options gives IN (), which SQLite accepts and which matches no row, so nothing is found.
// With the filter flag off, choices are ignored: neighbourhood 3 still gives the full dining list.
INSTANTIATE_TEST_SUITE_P(
    LocationModelQueries, CategoryStatement,
    ::testing::Values(
        StatementCase{"dining", false, {}, " WHERE " + kNamed, {}, kDining},
        StatementCase{"dining", true, {}, " WHERE " + kNamed, {}, kDining},
        StatementCase{"dining", false, {{"diningNeighborhoods", {3}}}, " WHERE " + kNamed, {}, kDining},
        StatementCase{"dining",
                      true,
                      {{"cuisines", {12}}, {"diningNeighborhoods", {7, 3}}},
                      " WHERE NeighborhoodID IN (?,?) AND LocationID IN (SELECT LocationID FROM restaurantcuisines "
                      "WHERE CuisineID IN (?)) AND " + kNamed,
                      {3, 7, 12},
                      {"Anchor Grill", "bayou Kitchen"}},
        StatementCase{"dining",
                      true,
                      {{"openFor", {}}},
                      " WHERE LocationID IN (SELECT LocationID FROM restaurantopenfor WHERE OpenForID IN ()) AND " +
                          kNamed,
                      {},
                      {}},
        StatementCase{"accommodations",
                      true,
                      {{"accommodationAmenities", {1}}, {"accommodationTypes", {2}},
                       {"accommodationsNeighborhoods", {3}}},
                      " WHERE NeighborhoodID IN (?) AND LocationID IN (SELECT LocationID FROM accommodations WHERE "
                      "AccommodationTypeID IN (?)) AND LocationID IN (SELECT LocationID FROM accommodationamenities "
                      "WHERE AmenityID IN (?)) AND " + kNamed,
                      {3, 2, 1},
                      {"Harbor Inn"}},
        StatementCase{"nightlife",
                      true,
                      {{"nightlifeFeatures", {1}}},
                      " WHERE LocationID IN (SELECT LocationID FROM nightlifenightlifefeatures WHERE "
                      "NightlifeFeatureID IN (?)) AND " + kNamed,
                      {1},
                      {"Jazz Cellar"}},
        StatementCase{"attractions", false, {}, " WHERE " + kNamed, {}, {"River Museum", "River Museum", "Zoo Gate"}},
        StatementCase{"attractions",
                      true,
                      {{"attractionsNeighborhoods", {7}}, {"attractionTypes", {1}}},
                      " WHERE NeighborhoodID IN (?) AND LocationID IN (SELECT LocationID FROM "
                      "attractionattractiontypes WHERE AttractionTypeID IN (?)) AND " + kNamed,
                      {7, 1},
                      {"Zoo Gate"}},
        StatementCase{"shopping",
                      true,
                      {{"shoppingTypes", {2}}},
                      " WHERE LocationID IN (SELECT LocationID FROM shoppingshoppingtypes WHERE ShoppingTypeID IN "
                      "(?)) AND " + kNamed,
                      {2},
                      {"Quay Outlet"}},
        StatementCase{"tours",
                      true,
                      {{"tourTypes", {2, 1}}},
                      " WHERE LocationID IN (SELECT LocationID FROM tourtourtypes WHERE TourTypeID IN (?,?)) AND " +
                          kNamed,
                      {1, 2},
                      {"Ghost Walks", "Swamp Tours"}}));

// Ids reach the statement as bound integers. Two cuisines are selected, but the one whose id is
// text is left out, so a single placeholder and the parameter 5 remain. It does not become 12
// either, although the text starts with that number.
TEST(LocationModelQueries, AnOptionIdThatIsNotAnIntegerIsNeverSpliced) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->cuisines[0]->set("id", "12) OR (1=1");
  model->cuisines[0]->set("selected", true);
  model->cuisines[1]->set("selected", true);  // Creole, 5
  // The cuisines category has to be marked as well, or its options would not be looked at.
  model->diningFilterCats[1]->set("selected", true);
  auto statement = model->buildCategoryStatement("dining", true);
  EXPECT_THAT(statement.sql, ::testing::HasSubstr("CuisineID IN (?))"));
  EXPECT_EQ(statement.params, std::vector<Value>{Value(5)});
  // A category that has no listing query gives an empty statement.
  EXPECT_TRUE(model->buildCategoryStatement("events", true).sql.empty());
}

// ---- Distances and limits ---------------------------------------------------------

struct LimitCase {
  std::string category;
  bool position;
  bool current;  // the category is current when the query is issued
  double limit;
  // Rounded to two decimals, in miles, and in the order of the rows.
  std::vector<std::pair<std::string, double>> found;  // distance -1: none
};

class CategoryLimit : public ::testing::TestWithParam<LimitCase> {};

// Sets the limit on the category's own section before the query is issued, and makes that section
// current only when the case says so, which separates the limit's value from the condition for
// applying it.
TEST_P(CategoryLimit, MeasuresFromThePositionAndDropsRowsBeyondTheLimit) {
  const LimitCase& c = GetParam();
  GuideFixture fx;
  auto model = fx.startModel();
  if (c.position) model->currentLatLng = platform::GeoPoint::of(GuideFixture::kHereLat, GuideFixture::kHereLng);
  section(*model, c.category)->set("currentDistance", c.limit);
  if (c.current) model->setCurrentToDoSection(c.category);
  const Category& category = kCategories.at(c.category);
  ((*model).*category.query)(false, false);
  fx.loop.runUntilIdle();

  std::vector<std::pair<std::string, double>> found;
  for (auto& row : (*model).*category.collection) {
    // Looks the field up with find, so that a row without a distance is told apart from one at
    // distance 0. Rounding lets the pairs be compared exactly: 4.99 comes from 499 / 100 and
    // equals the literal.
    const Value* distance = row->find("distance");
    found.emplace_back(row->get("LocationName1").asText(),
                       distance ? std::round(distance->asReal() * 100) / 100 : -1);
  }
  EXPECT_EQ(found, c.found);
}

// Without a position no row gets a distance and none is dropped. A limit of 10 means no limit:
// Gumbo House stays at 30. A limit of 5 keeps 4.99 and drops 5.01. Rows without a distance, such
// as Ember and Fennel, stay even at 0.25. When the category is not current, distances are still
// measured but the limit is not applied.
INSTANTIATE_TEST_SUITE_P(
    LocationModelQueries, CategoryLimit,
    ::testing::Values(
        LimitCase{"dining", false, true, 1,
                  {{"Anchor Grill", -1}, {"bayou Kitchen", -1}, {"Cypress Table", -1}, {"Delta Diner", -1},
                   {"Ember", -1}, {"Fennel", -1}, {"Gumbo House", -1}}},
        LimitCase{"dining", true, true, 10,
                  {{"Anchor Grill", 0.5}, {"bayou Kitchen", 2}, {"Cypress Table", 4.99}, {"Delta Diner", 5.01},
                   {"Ember", -1}, {"Fennel", -1}, {"Gumbo House", 30}}},
        LimitCase{"dining", true, true, 5,
                  {{"Anchor Grill", 0.5}, {"bayou Kitchen", 2}, {"Cypress Table", 4.99}, {"Ember", -1}, {"Fennel", -1}}},
        LimitCase{"dining", true, true, 0.25, {{"Ember", -1}, {"Fennel", -1}}},
        LimitCase{"dining", true, false, 0.25,
                  {{"Anchor Grill", 0.5}, {"bayou Kitchen", 2}, {"Cypress Table", 4.99}, {"Delta Diner", 5.01},
                   {"Ember", -1}, {"Fennel", -1}, {"Gumbo House", 30}}},
        LimitCase{"tours", true, true, 1, {{"Ghost Walks", -1}, {"Swamp Tours", -1}}},
        LimitCase{"shopping", true, true, 2, {{"Market Row", 0.5}}}));

TEST(LocationModelQueries, ALimitAtTheDistanceKeepsTheRow) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->currentLatLng = platform::GeoPoint::of(GuideFixture::kHereLat, GuideFixture::kHereLng);
  model->setCurrentToDoSection("dining");
  model->getRestaurants();
  fx.loop.runUntilIdle();
  // The measured value is used as it is, not the rounded 2, because the second query must meet a
  // limit exactly equal to the distance. Cypress Table, the next one out, is then dropped.
  const double bayou = model->restaurants[1]->get("distance").asReal();
  model->getCurrentToDoSection()->set("currentDistance", bayou);
  model->getRestaurants();
  fx.loop.runUntilIdle();
  EXPECT_THAT(names(model->restaurants), ElementsAre("Anchor Grill", "bayou Kitchen", "Ember", "Fennel"));
}

// The loop does not run until both queries have been issued and the current section has changed
// twice, so the answers arrive in a state different from the one they were asked in.
TEST(LocationModelQueries, AnswersUseTheCategoryAndLimitOfTheirRequest) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->currentLatLng = platform::GeoPoint::of(GuideFixture::kHereLat, GuideFixture::kHereLng);
  model->setCurrentToDoSection("dining");
  model->getCurrentToDoSection()->set("currentDistance", 1.0);
  model->getRestaurants();
  // The visitor moves on before the answer arrives.
  model->getCurrentToDoSection()->set("currentDistance", 10.0);
  // This makes nightlife current and sets its limit to 1, while the dining query is still waiting
  // for its answer.
  model->getNearMeLocations("nightlife");
  model->setCurrentToDoSection("shopping");
  fx.loop.runUntilIdle();
  // The limit of 1 from the time of the request applies. With the later 10, all seven would be
  // here; with shopping as the current section, no limit would apply to dining at all.
  EXPECT_THAT(names(model->restaurants), ElementsAre("Anchor Grill", "Ember", "Fennel"));
  EXPECT_EQ(section(*model, "nightlife")->get("currentDistance").asReal(), 1.0);
  EXPECT_EQ(section(*model, "shopping")->get("currentDistance").asReal(), 10.0);
  EXPECT_EQ(section(*model, "dining")->get("currentDistance").asReal(), 10.0);
}

TEST(LocationModelQueries, EnrichmentArrivesOnTheSameRowsAfterTheAnnouncement) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->currentLatLng = platform::GeoPoint::of(GuideFixture::kHereLat, GuideFixture::kHereLng);
  int announced = 0;
  // Runs for both announcements. The restaurant rows must therefore still be without cuisines and
  // neighbourhood when the accommodation answer is announced, which means that both main answers
  // come before the enrichments.
  auto subscription = model->addEventListener(LocationsReceivedEvent::RECEIVED, [&](const platform::Event& event) {
    ++announced;
    // The event carries no rows; listeners read them from the model's collection.
    EXPECT_TRUE(dynamic_cast<const LocationsReceivedEvent&>(event).data.isNull());
    // The rows are indexed below, so a wrong count has to end the listener here.
    ASSERT_EQ(model->restaurants.size(), 7u);
    EXPECT_TRUE(model->restaurants[0]->has("distance"));
    for (auto& row : model->restaurants) {
      EXPECT_FALSE(row->has("cuisines"));
      EXPECT_FALSE(row->has("neighborhood"));
    }
  });
  model->getRestaurants();
  model->getAccommodations();
  fx.loop.runUntilIdle();
  EXPECT_EQ(announced, 2);

  auto& anchor = *model->restaurants[0];
  ASSERT_TRUE(anchor.get("cuisines").isList());
  std::vector<std::string> cuisines;
  for (auto& c : *anchor.get("cuisines").asList()) cuisines.push_back(c.asRecord()->get("CuisineName").asText());
  EXPECT_THAT(cuisines, ElementsAre("Creole", "Seafood"));
  ASSERT_TRUE(anchor.get("neighborhood").isRecord());
  EXPECT_EQ(anchor.get("neighborhood").asRecord()->get("Neighborhood").asText(), "Old Quay");
  // A row with nothing to add lacks the field altogether, instead of holding an empty list or
  // null, so readers must test for it. For neighbourhoods, an id of 0, an unknown id and null all
  // end the same way.
  EXPECT_FALSE(model->restaurants[2]->has("cuisines"));      // Cypress Table: none
  EXPECT_FALSE(model->restaurants[3]->has("neighborhood"));  // Delta Diner: 0
  EXPECT_FALSE(model->restaurants[4]->has("neighborhood"));  // Ember: no such neighbourhood
  EXPECT_FALSE(model->restaurants[5]->has("neighborhood"));  // Fennel: null
  // The query's rows are objects of their own, so distances and enrichment added to them do not
  // show up in allLocations.
  EXPECT_NE(model->restaurants[0], model->allLocations[0]);

  auto& inn = *model->accommodations[0];
  EXPECT_EQ(inn.get("amenities").asList()->at(0).asRecord()->get("Amenity").asText(), "Bar");
  EXPECT_EQ(inn.get("accommodationTypes").asList()->at(0).asRecord()->get("AccommodationType").asText(),
            "Guesthouse");
  EXPECT_FALSE(model->accommodations[1]->has("amenities"));
}

// Near Me makes the section current, sets its limit to 1 and queries without filters. The limit
// stays on the section afterwards, so an ordinary query made later is still held to one mile.
TEST(LocationModelQueries, NearMeLimitsToOneMileAndKeepsTheLimit) {
  GuideFixture fx;
  auto model = fx.startModel();
  EventLog log(*model, {LocationsReceivedEvent::RECEIVED});
  model->currentLatLng = platform::GeoPoint::of(GuideFixture::kHereLat, GuideFixture::kHereLng);
  // Only the category is marked, with no option. If the filter were applied, its empty IN () would
  // find no restaurants.
  model->diningFilterCats[0]->set("selected", true);  // ignored by Near Me
  model->getNearMeLocations("shopping");
  fx.loop.runUntilIdle();
  EXPECT_EQ(model->getCurrentToDoSection(), section(*model, "shopping"));
  EXPECT_EQ(section(*model, "shopping")->get("currentDistance").asReal(), 1.0);
  EXPECT_THAT(names(model->shopping), ElementsAre("Market Row"));

  model->getNearMeLocations("dining");
  fx.loop.runUntilIdle();
  EXPECT_THAT(names(model->restaurants), ElementsAre("Anchor Grill", "Ember", "Fennel"));
  EXPECT_EQ(log.types.size(), 2u);

  // Tours and events are made current and nothing runs.
  model->getNearMeLocations("tours");
  fx.loop.runUntilIdle();
  EXPECT_EQ(model->getCurrentToDoSection(), section(*model, "tours"));
  model->getNearMeLocations("events");
  fx.loop.runUntilIdle();
  EXPECT_EQ(model->getCurrentToDoSection(), section(*model, "events"));
  // Still the two announcements from shopping and dining: tours and events changed the current
  // section without issuing a query.
  EXPECT_EQ(log.types.size(), 2u);
  EXPECT_TRUE(model->tours.empty());

  // The dining list's own first query keeps the mile.
  model->setCurrentToDoSection("dining");
  model->getRestaurants();
  fx.loop.runUntilIdle();
  EXPECT_THAT(names(model->restaurants), ElementsAre("Anchor Grill", "Ember", "Fennel"));
}

TEST(LocationModelQueries, AnEmptyAnswerEmptiesTheCollectionAndIsAnnounced) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->getRestaurants();
  fx.loop.runUntilIdle();
  // Makes sure there were rows to remove; otherwise the empty list at the end would prove nothing.
  ASSERT_FALSE(model->restaurants.empty());
  fx.exec("DELETE FROM locations WHERE Kind = 'dining';");
  // Created after the first query has been answered, so that just the second one's announcement is
  // recorded.
  EventLog log(*model, {LocationsReceivedEvent::RECEIVED});
  model->getRestaurants();
  fx.loop.runUntilIdle();
  EXPECT_TRUE(model->restaurants.empty());
  EXPECT_THAT(log.types, ElementsAre(LocationsReceivedEvent::RECEIVED));
}

TEST(LocationModelQueries, AFailedQueryKeepsTheRowsAndAnnouncesNothing) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->getRestaurants();
  fx.loop.runUntilIdle();
  // A copy of the row pointers. Comparing it at the end shows that the very same row objects are
  // still there, not merely equal ones.
  const std::vector<platform::RecordPtr> before = model->restaurants.items();
  ASSERT_EQ(before.size(), 7u);
  // With the view gone the statement fails, which has to be told apart from a query that succeeds
  // with no rows and empties the collection.
  fx.exec("DROP VIEW vwRestaurant;");
  EventLog log(*model, {LocationsReceivedEvent::RECEIVED});
  model->getRestaurants();
  fx.loop.runUntilIdle();
  EXPECT_TRUE(log.types.empty());
  EXPECT_EQ(model->restaurants.items(), before);
}

// Bound lists hear once more when the type lists have landed, unless a later
// answer has replaced the rows by then.
TEST(LocationModelQueries, BoundListsAreRefreshedOnceTheEnrichmentsHaveAnswered) {
  GuideFixture fx;
  auto model = fx.startModel();
  using Kind = platform::ListChange::Kind;
  std::vector<std::pair<Kind, bool>> heard;  // the change, and whether the first row had its cuisines
  // Tests for an empty list before looking at the first row, because a change may be reported
  // while there are no rows.
  auto observer = model->restaurants.observe([&](const platform::ListChange& change) {
    heard.emplace_back(change.kind, !model->restaurants.empty() && model->restaurants[0]->has("cuisines"));
  });
  model->getRestaurants();
  // Issued before the loop runs, so its answer replaces the first one's rows before their
  // enrichments are complete. No filter category is marked, so both queries find the same
  // listings.
  model->getRestaurants(true);
  fx.loop.runUntilIdle();
  // Each of the two answers gives a Reset and a Refresh, both before the cuisines are there. Then
  // comes one last Refresh with them, for the second answer. The first answer's own closing
  // Refresh is left out, as its rows are no longer shown; otherwise there would be six changes.
  EXPECT_THAT(heard, ElementsAre(std::pair{Kind::Reset, false}, std::pair{Kind::Refresh, false},
                                 std::pair{Kind::Reset, false}, std::pair{Kind::Refresh, false},
                                 std::pair{Kind::Refresh, true}));
}

// Looks a listing up by its id, whether or not the category lists show it: Harbor Oyster is
// missing from the dining list. The neighbourhood is added, but not the cuisines.
TEST(LocationModelQueries, GetEventLocationSelectsAnyListingWithItsNeighbourhood) {
  GuideFixture fx;
  auto model = fx.startModel();
  model->getEventLocation(10);  // closed
  fx.loop.runUntilIdle();
  ASSERT_NE(model->selectedLocationObject, nullptr);
  auto harbor = model->selectedLocationObject;
  EXPECT_EQ(harbor->get("LocationName1").asText(), "Harbor Oyster");
  EXPECT_EQ(harbor->get("neighborhood").asRecord()->get("Neighborhood").asText(), "Old Quay");
  EXPECT_FALSE(harbor->has("cuisines"));
  // An id that finds nothing leaves the earlier selection in place instead of clearing it.
  model->getEventLocation(999);
  fx.loop.runUntilIdle();
  EXPECT_EQ(model->selectedLocationObject, harbor);
}

// ---- Great-circle distance ----------------------------------------------------------

struct DistanceCase {
  double lat1, lng1, lat2, lng2;
  const char* unit;
  double expected, tolerance;
};

class Distance : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(Distance, IsTheHaversineInTheUnitAsked) {
  const DistanceCase& c = GetParam();
  const double d = LocationModel::distanceBetweenCoordinates(platform::GeoPoint{c.lat1, c.lng1},
                                                             platform::GeoPoint{c.lat2, c.lng2}, c.unit);
  // The arcsine of a value above 1 is not a number, so this fails with a clear cause if the
  // haversine term is not held to 1.
  ASSERT_TRUE(std::isfinite(d));
  EXPECT_NEAR(d, c.expected, c.tolerance);
}

// One degree along the equator is the radius times pi / 180: 3963 gives 69.167 miles and 6378
// gives 111.317 km. An unknown unit such as "furlongs" is measured in miles. A hundredth of a
// degree of latitude gives 0.6917, a hundredth of the first figure. Identical points must give
// exactly 0, hence the zero tolerance. Antipodes lie half a circumference apart, 3963 times pi,
// about 12450 miles.
INSTANTIATE_TEST_SUITE_P(
    LocationModelQueries, Distance,
    ::testing::Values(DistanceCase{40, -75, 40, -75, "miles", 0, 0},
                      DistanceCase{0, 0, 0, 1, "miles", 69.167, 0.0005},
                      DistanceCase{0, 0, 0, 1, "km", 111.317, 0.0005},
                      DistanceCase{0, 0, 0, 1, "meters", 111317.1, 0.1},
                      DistanceCase{0, 0, 0, 1, "feet", 365219.3, 0.1},
                      DistanceCase{0, 0, 0, 1, "furlongs", 69.167, 0.0005},
                      DistanceCase{40, -75, 40.01, -75, "miles", 0.6917, 0.00005},
                      // Antipodes, where rounding pushes the haversine term just past 1.
                      DistanceCase{0.94052, 31.862808, -0.94052, -148.137192, "miles", 3963 * std::numbers::pi, 0.001}));

}  // namespace
