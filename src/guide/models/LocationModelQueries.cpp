// The listing queries: the six categories, the open listings loaded at start,
// an event's listing, the per-row enrichments and the great-circle distance.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "guide/events/LocationsReceivedEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/sql/SqlConnection.h"

namespace guide {

using platform::RecordList;
using platform::RecordPtr;
using platform::SqlConnection;
using platform::SqlResult;
using platform::Value;

// One statement per row; its answer sets one key of the row when it has rows:
// the list of all rows, or (firstRowOnly) the first row.
struct LocationModel::Enrichment {
  std::string_view sql;  // binds the row's idColumn
  std::string_view key;
  std::string_view idColumn;
  // Also makes enrich() skip ids of zero or less.
  bool firstRowOnly;
};

// Holds all that differs between the categories, so that one path builds, sends and handles every
// category query.
struct LocationModel::CategoryQuery {
  using Enrich = void (LocationModel::*)(const RecordPtr&);
  // answeredCategories_ stores this view, so it must refer to text that lives as long as the
  // program, such as a literal.
  std::string_view name;  // the ToDoSection
  std::string_view base;
  RecordList LocationModel::*collection;
  RecordList LocationModel::*filterCats;
  std::array<Enrich, 3> enrichments;  // in issue order; unused slots null
  bool measured;                      // distance and limit apply
};

namespace {

// Starts with a space and has no WHERE or AND, because the builder decides which of the two
// precedes it.
constexpr std::string_view kNamed = " LocationName1 IS NOT NULL AND TRIM(LocationName1) <> ''";
constexpr std::string_view kOrder = " ORDER BY LocationName1 COLLATE NOCASE";

// The clause a selected filter category adds, around the IN list of its chosen ids.
struct Clause {
  // The tail must close every bracket the head opens: one for a plain column test, two where the
  // ids sit inside a subquery.
  std::string_view filterCategory;
  std::string_view head;
  std::string_view tail;
};
constexpr Clause kClauses[] = {
    {"diningNeighborhoods", " NeighborhoodID IN (", ")"},
    {"accommodationsNeighborhoods", " NeighborhoodID IN (", ")"},
    {"nightlifeNeighborhoods", " NeighborhoodID IN (", ")"},
    {"attractionsNeighborhoods", " NeighborhoodID IN (", ")"},
    {"shoppingNeighborhoods", " NeighborhoodID IN (", ")"},
    {"cuisines", " LocationID IN (SELECT LocationID FROM restaurantcuisines WHERE CuisineID IN (", "))"},
    {"openFor", " LocationID IN (SELECT LocationID FROM restaurantopenfor WHERE OpenForID IN (", "))"},
    {"accommodationTypes",
     " LocationID IN (SELECT LocationID FROM accommodations WHERE AccommodationTypeID IN (", "))"},
    {"accommodationAmenities", " LocationID IN (SELECT LocationID FROM accommodationamenities WHERE AmenityID IN (",
     "))"},
    {"nightlifeFeatures",
     " LocationID IN (SELECT LocationID FROM nightlifenightlifefeatures WHERE NightlifeFeatureID IN (", "))"},
    {"attractionTypes",
     " LocationID IN (SELECT LocationID FROM attractionattractiontypes WHERE AttractionTypeID IN (", "))"},
    {"shoppingTypes", " LocationID IN (SELECT LocationID FROM shoppingshoppingtypes WHERE ShoppingTypeID IN (",
     "))"},
    {"tourTypes", " LocationID IN (SELECT LocationID FROM tourtourtypes WHERE TourTypeID IN (", "))"},
};

// Null means that the category adds no condition; the builder then skips it.
const Clause* findClause(std::string_view filterCategory) {
  for (auto& clause : kClauses)
    if (clause.filterCategory == filterCategory) return &clause;
  return nullptr;
}

}  // namespace

// The table is static, so the returned pointer, and the references to its entries that pending
// callbacks hold, stay valid.
const LocationModel::CategoryQuery* LocationModel::findCategoryQuery(std::string_view name) {
  using M = LocationModel;
  // Tours are not measured: they get no distance, no limit and no near-me query, and no
  // neighbourhood is looked up for them.
  static const CategoryQuery kQueries[] = {
      {"dining", "SELECT DISTINCT * FROM vwRestaurant", &M::restaurants, &M::diningFilterCats,
       {&M::getCuisinesForRestaurant, &M::getNeighborhoodForLocation, nullptr}, true},
      {"accommodations", "SELECT DISTINCT * FROM vwAccommodation", &M::accommodations, &M::accommodationsFilterCats,
       {&M::getAmenitiesForAccommodation, &M::getNeighborhoodForLocation, &M::getTypesForAccommodation}, true},
      {"nightlife", "SELECT DISTINCT * FROM vwNightlife", &M::nightlife, &M::nightlifeFilterCats,
       {&M::getNeighborhoodForLocation, &M::getFeaturesForNightlife, nullptr}, true},
      {"attractions", "SELECT * FROM vwAttraction", &M::attractions, &M::attractionFilterCats,
       {&M::getNeighborhoodForLocation, &M::getTypesForAttraction, nullptr}, true},
      {"shopping", "SELECT DISTINCT * FROM vwShopping", &M::shopping, &M::shoppingFilterCats,
       {&M::getNeighborhoodForLocation, &M::getTypesForShopping, nullptr}, true},
      {"tours", "SELECT DISTINCT * FROM vwTour", &M::tours, &M::toursFilterCats,
       {&M::getTypesForTour, nullptr, nullptr}, false},
  };
  for (auto& query : kQueries)
    if (query.name == name) return &query;
  return nullptr;
}

// Selected categories are joined with AND, while the chosen options inside one category are
// alternatives in its IN list. For "dining" with neighbourhoods 3 and 7 chosen, the base gets "
// WHERE NeighborhoodID IN (" with two placeholders and ")", then " AND" with the name condition
// and the order; params holds 3 and 7.
LocationModel::Statement LocationModel::buildCategoryStatement(std::string_view category, bool filtered) const {
  Statement statement;
  const CategoryQuery* query = findCategoryQuery(category);
  if (!query) return statement;
  statement.sql = query->base;
  bool anySelected = false;
  if (filtered) {
    for (auto& filterCat : this->*query->filterCats) {
      if (!filterCat->get("selected").asBool()) continue;
      const std::string& listName = filterCat->get("id").asText();
      const Clause* clause = findClause(listName);
      if (!clause) continue;
      // The first condition opens the WHERE and later ones extend it.
      statement.sql += anySelected ? " AND" : " WHERE";
      anySelected = true;
      std::size_t count = 0;
      if (const RecordList* options = optionList(listName)) {
        for (auto& option : *options) {
          if (!option->get("selected").asBool()) continue;
          // An option whose id is not an integer is left out of both params and count, so
          // placeholders and bound values stay equal in number and order.
          if (auto id = option->get("id").toInteger()) {
            statement.params.emplace_back(*id);
            ++count;
          }
        }
      }
      statement.sql += clause->head;
      statement.sql += SqlConnection::placeholders(count);
      statement.sql += clause->tail;
    }
  }
  // The name condition is added even without filters, and then it has to open the WHERE itself.
  statement.sql += anySelected ? " AND" : " WHERE";
  statement.sql += kNamed;
  statement.sql += kOrder;
  return statement;
}

void LocationModel::getRestaurants(bool filtered, bool nearMe) {
  // The pointer is used unchecked here and in the getters below, so each name they pass must stay
  // in the query table.
  runCategoryQuery(*findCategoryQuery("dining"), filtered, nearMe);
}

void LocationModel::getAccommodations(bool filtered, bool nearMe) {
  runCategoryQuery(*findCategoryQuery("accommodations"), filtered, nearMe);
}

void LocationModel::getNightlife(bool filtered, bool nearMe) {
  runCategoryQuery(*findCategoryQuery("nightlife"), filtered, nearMe);
}

void LocationModel::getAttractions(bool filtered, bool nearMe) {
  runCategoryQuery(*findCategoryQuery("attractions"), filtered, nearMe);
}

void LocationModel::getShopping(bool filtered, bool nearMe) {
  runCategoryQuery(*findCategoryQuery("shopping"), filtered, nearMe);
}

void LocationModel::getTours(bool filtered, bool nearMe) {
  runCategoryQuery(*findCategoryQuery("tours"), filtered, nearMe);
}

void LocationModel::getNearMeLocations(std::string_view category) {
  // Must come before the query, which takes its section from the current one. It happens even when
  // nothing runs: "tours" becomes current without a request, and an unknown name leaves no section
  // current.
  setCurrentToDoSection(category);
  const CategoryQuery* query = findCategoryQuery(category);
  if (query && query->measured) runCategoryQuery(*query, false, true);
}

void LocationModel::runCategoryQuery(const CategoryQuery& query, bool filtered, bool nearMe) {
  // The filters are read now, so choices changed while the query is running do not affect this
  // answer.
  Statement statement = buildCategoryStatement(query.name, filtered);
  // The answer is handled with the category and limit that are current now.
  RecordPtr section = getCurrentToDoSection();
  // Stays empty when no section is current, and then no row is dropped for its distance.
  std::optional<double> limit;
  if (section) limit = section->get("currentDistance").toNumber();
  // query is captured by reference, which holds because it is an entry of the static table. nearMe
  // is cleared for unmeasured categories, so a near-me tours request leaves the section's distance
  // alone.
  sql_->execute(std::move(statement.sql), std::move(statement.params),
                [this, &query, section = std::move(section), limit, nearMe = nearMe && query.measured](
                    SqlResult result) {
                  // A failed query changes nothing and sends no event, so a screen waiting for
                  // "received" gets none.
                  if (result.ok) onCategoryAnswer(query, section, nearMe, limit, std::move(result.rows));
                });
}

void LocationModel::onCategoryAnswer(const CategoryQuery& query, const RecordPtr& section, bool nearMe,
                                     std::optional<double> limit, std::vector<RecordPtr> rows) {
  RecordList& collection = this->*query.collection;
  // The rows this answer replaces go first, while the connection is idle; let go
  // after the follow-up statements below, they would be freed while its worker
  // allocates their answers, and the two threads would contend for the allocator.
  std::vector<RecordPtr>().swap(collection.mutableItems());

  // A near-me answer overrides the limit captured with the request and writes 1 mile into the
  // section, where later queries for it will read it. This happens even when no position is known.
  if (nearMe && section) {
    section->set("currentDistance", 1.0);
    limit = 1.0;
  }
  const bool measure = query.measured && currentLatLng.has_value();
  // 10 counts as unlimited: with a limit of 5 a listing at 5.2 miles goes, with 10 one at 40 miles
  // stays.
  const bool limited = measure && limit && *limit < 10;

  bool dropped = false;
  // Counts down from the end; testing before the decrement keeps the unsigned index from wrapping
  // when there are no rows. The follow-up statements are therefore issued for the last row first.
  for (std::size_t i = rows.size(); i-- > 0;) {
    RecordPtr& row = rows[i];
    // Sent before the distance is checked, so rows that are dropped below get their statements
    // too. The callbacks hold their own pointer to the row, so clearing the slot does not disturb
    // them.
    for (auto enrichment : query.enrichments)
      if (enrichment) (this->*enrichment)(row);
    if (!measure) continue;
    auto point = platform::GeoPoint::from(row->get("GeoLatitude"), row->get("GeoLongitude"));
    // A listing without usable coordinates stays in the result, with no distance key, whatever the
    // limit is.
    if (!point) continue;
    const double distance = distanceBetweenCoordinates(*point, *currentLatLng);
    row->set("distance", distance);
    if (limited && distance > *limit) {
      // Only marked here and erased in one pass afterwards, which keeps the name order and leaves
      // the indexes of this loop valid.
      row = nullptr;
      dropped = true;
    }
  }
  if (dropped) std::erase(rows, nullptr);

  // Recorded once per category, and before the event, so that a listener calling hasAnswered()
  // already gets true.
  if (!hasAnswered(query.name)) answeredCategories_.push_back(query.name);
  collection.replaceAll(std::move(rows));
  collection.refresh();
  // The event carries no rows; listeners read them from the collection, which is already filled.
  dispatchEvent(LocationsReceivedEvent(LocationsReceivedEvent::RECEIVED, Value()));

  // The type lists and neighbourhoods land on the rows after the announcement;
  // once the last of them has answered, bound lists draw the rows again so that
  // they show them (unless a later answer has replaced the rows meanwhile).
  if (collection.empty()) return;
  // The first record and the size serve as the mark of this answer. The size is compared first,
  // and since it is not zero here, a list emptied meanwhile is never indexed. The captured
  // collection is a member of the model, and the connection is dropped before it.
  sql_->afterPending([&collection, first = collection[0], size = collection.size()] {
    if (collection.size() == size && collection[0] == first) collection.refresh();
  });
}

bool LocationModel::hasAnswered(std::string_view category) const {
  return std::find(answeredCategories_.begin(), answeredCategories_.end(), category) != answeredCategories_.end();
}

// These rows come from the plain locations table with no category attached, so each kind of type
// list is tried on every row; those without matches add no key. No event announces the result.
void LocationModel::loadAllLocations() {
  sql_->execute("SELECT * FROM locations WHERE OpenStatusID = 1", [this](SqlResult result) {
    if (!result.ok) return;
    allLocations.replaceAll(std::move(result.rows));
    for (auto& row : allLocations) {
      getCuisinesForRestaurant(row);
      getFeaturesForNightlife(row);
      getTypesForAccommodation(row);
      getTypesForAttraction(row);
      getTypesForShopping(row);
      getTypesForTour(row);
    }
  });
}

void LocationModel::getEventLocation(std::uint32_t locationID) {
  sql_->execute("SELECT * FROM locations WHERE LocationID = ?", {Value(locationID)}, [this](SqlResult result) {
    // An unknown id leaves the previously selected listing in place.
    if (!result.ok || result.rows.empty()) return;
    selectedLocationObject = std::move(result.rows.front());
    // The neighbourhood arrives later still, on the record that is already selected, so readers
    // must cope with the key being absent at first.
    getNeighborhoodForLocation(selectedLocationObject);
  });
}

// Sends one statement for the row and returns at once; the key appears on the row when the answer
// comes.
void LocationModel::enrich(const RecordPtr& row, const Enrichment& enrichment) {
  auto id = row->get(enrichment.idColumn).toInteger();
  // Without an integer id nothing is sent. For a single-record lookup, an id of 0 or below counts
  // as no reference.
  if (!id || (enrichment.firstRowOnly && *id <= 0)) return;
  // The row pointer is copied, so the record outlives a replaced list until its answer is in. The
  // enrichment is held by reference and must therefore be static, as it is in the callers below.
  sql_->execute(std::string(enrichment.sql), {Value(*id)}, [row, &enrichment](SqlResult result) {
    // The key is left unset rather than set to an empty list, so readers have to check that it is
    // there.
    if (!result.ok || result.rows.empty()) return;
    if (enrichment.firstRowOnly) {
      row->set(enrichment.key, Value(std::move(result.rows.front())));
      return;
    }
    // A restaurant linked to two cuisines gets a list of two records, in the order of the
    // statement.
    platform::ValueList list;
    list.reserve(result.rows.size());
    for (auto& answer : result.rows) list.emplace_back(std::move(answer));
    row->set(enrichment.key, Value(std::move(list)));
  });
}

// The link table sits in the subquery, so a cuisine linked twice to the same listing still appears
// once.
void LocationModel::getCuisinesForRestaurant(const RecordPtr& row) {
  static constexpr Enrichment kCuisines{
      "SELECT CuisineID, CuisineName FROM cuisines WHERE CuisineID IN (SELECT CuisineID FROM restaurantcuisines "
      "WHERE LocationID = ?) ORDER BY CuisineName",
      "cuisines", "LocationID", false};
  enrich(row, kCuisines);
}

void LocationModel::getAmenitiesForAccommodation(const RecordPtr& row) {
  static constexpr Enrichment kAmenities{
      "SELECT AmenityID, Amenity FROM amenities WHERE AmenityID IN (SELECT AmenityID FROM accommodationamenities "
      "WHERE LocationID = ?) ORDER BY Amenity",
      "amenities", "LocationID", false};
  enrich(row, kAmenities);
}

// The type ids come from the accommodations table itself; there is no separate link table as there
// is for amenities.
void LocationModel::getTypesForAccommodation(const RecordPtr& row) {
  static constexpr Enrichment kTypes{
      "SELECT AccommodationTypeID, AccommodationType FROM accommodationtypes WHERE AccommodationTypeID IN (SELECT "
      "AccommodationTypeID FROM accommodations WHERE LocationID = ?) ORDER BY AccommodationType",
      "accommodationTypes", "LocationID", false};
  enrich(row, kTypes);
}

void LocationModel::getFeaturesForNightlife(const RecordPtr& row) {
  static constexpr Enrichment kFeatures{
      "SELECT NightlifeFeatureID, NightlifeFeature FROM nightlifefeatures WHERE NightlifeFeatureID IN (SELECT "
      "NightlifeFeatureID FROM nightlifenightlifefeatures WHERE LocationID = ?) ORDER BY NightlifeFeature",
      "nightlifeFeatures", "LocationID", false};
  enrich(row, kFeatures);
}

void LocationModel::getTypesForAttraction(const RecordPtr& row) {
  static constexpr Enrichment kTypes{
      "SELECT AttractionTypeID, AttractionType FROM attractiontypes WHERE AttractionTypeID IN (SELECT "
      "AttractionTypeID FROM attractionattractiontypes WHERE LocationID = ?) ORDER BY AttractionType",
      "attractionTypes", "LocationID", false};
  enrich(row, kTypes);
}

void LocationModel::getTypesForShopping(const RecordPtr& row) {
  static constexpr Enrichment kTypes{
      "SELECT ShoppingTypeID, ShoppingType FROM shoppingtypes WHERE ShoppingTypeID IN (SELECT ShoppingTypeID FROM "
      "shoppingshoppingtypes WHERE LocationID = ?) ORDER BY ShoppingType",
      "shoppingTypes", "LocationID", false};
  enrich(row, kTypes);
}

// The one enrichment that the tours query issues.
void LocationModel::getTypesForTour(const RecordPtr& row) {
  static constexpr Enrichment kTypes{
      "SELECT TourTypeID, TourType FROM tourtypes WHERE TourTypeID IN (SELECT TourTypeID FROM tourtourtypes WHERE "
      "LocationID = ?) ORDER BY TourType",
      "tourTypes", "LocationID", false};
  enrich(row, kTypes);
}

// Binds the row's NeighborhoodID, not its LocationID, and stores a single record under the key
// instead of a list.
void LocationModel::getNeighborhoodForLocation(const RecordPtr& row) {
  static constexpr Enrichment kNeighborhood{"SELECT * FROM vwNeighborhood WHERE NeighborhoodID = ?", "neighborhood",
                                            "NeighborhoodID", true};
  enrich(row, kNeighborhood);
}

// Uses the haversine formula, so the result is in the unit of the chosen radius. From (0, 0) to
// (0, 1) the angle is 0.01745 radians, which gives about 69.2 miles, or 111.3 with "km".
double LocationModel::distanceBetweenCoordinates(const platform::GeoPoint& from, const platform::GeoPoint& to,
                                                 std::string_view unit) {
  // Stands for "miles" and for any unit name not matched below.
  double radius = RADIUS_OF_EARTH_IN_MILES;
  if (unit == "km") radius = RADIUS_OF_EARTH_IN_KM;
  else if (unit == "meters") radius = RADIUS_OF_EARTH_IN_M;
  else if (unit == "feet") radius = RADIUS_OF_EARTH_IN_FEET;

  constexpr double toRadians = std::numbers::pi / 180;
  const double dLat = (to.lat - from.lat) * toRadians;
  // Needs no wrapping at the 180th meridian: from -179.5 to 179.5 the difference is 359 degrees,
  // and the squared sine of its half equals that for 1 degree.
  const double dLng = (to.lng - from.lng) * toRadians;
  const double sinLat = std::sin(dLat / 2);
  const double sinLng = std::sin(dLng / 2);
  // The cosines shrink the longitude part towards the poles: at latitude 60 both are 0.5, so one
  // degree of longitude comes to about 34.6 miles.
  double h = sinLat * sinLat + sinLng * sinLng * std::cos(from.lat * toRadians) * std::cos(to.lat * toRadians);
  h = std::clamp(h, 0.0, 1.0);  // rounding may leave it just outside
  // An h above 1 would put a negative number under the second root and yield NaN, hence the clamp.
  // For opposite points h is 1 and the result is half the circumference, about 12450 miles.
  return radius * 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
}

}  // namespace guide
