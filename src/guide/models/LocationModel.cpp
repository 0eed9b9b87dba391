/*
 * Builds the guide's model and brings its database up. The constructor fills the fixed tables,
 * creates the connection, prepares the stored database copy, follows the position sensor, and
 * starts the open and the feeds. A successful open sends the lookups and then the listing query,
 * and each answer replaces the contents of the model's lists. The string ids written in the fixed
 * tables are the keys by which filter categories, option lists and category queries find each
 * other, so a change to one must be made in all of them. The shared instance sits in one static
 * pointer that can be replaced or cleared.
 */
#include "guide/models/LocationModel.h"

#include <iterator>
#include <utility>

#include "platform/sql/SqlConnection.h"

namespace guide {

using platform::Record;
using platform::RecordList;
using platform::RecordPtr;
using platform::SqlResult;
using platform::Value;

namespace {

// The same name serves the packaged file and the stored copy: the existence test, the copy and the
// path lookup all use it.
constexpr std::string_view kDatabase = "ombry.db";

// The pointer is returned by reference so that install() and reset() can change what getInstance()
// finds.
std::unique_ptr<LocationModel>& instance() {
  static std::unique_ptr<LocationModel> model;
  return model;
}

// The option lists, by the name a FilterCategory's id gives.
struct NamedList {
  std::string_view name;
  // A pointer to member, so one constant table serves whichever model instance is asked.
  RecordList LocationModel::*list;
};
// Each name must equal an id passed to fillFilterCats() in buildTables(); an id without an entry
// here has no options to offer. Price ranges have no entry, so optionList("priceRanges") gives
// null.
constexpr NamedList kOptionLists[] = {
    {"cuisines", &LocationModel::cuisines},
    {"openFor", &LocationModel::openFor},
    {"accommodationTypes", &LocationModel::accommodationTypes},
    {"accommodationAmenities", &LocationModel::accommodationAmenities},
    {"nightlifeFeatures", &LocationModel::nightlifeFeatures},
    {"attractionTypes", &LocationModel::attractionTypes},
    {"shoppingTypes", &LocationModel::shoppingTypes},
    {"tourTypes", &LocationModel::tourTypes},
    {"diningNeighborhoods", &LocationModel::diningNeighborhoods},
    {"accommodationsNeighborhoods", &LocationModel::accommodationsNeighborhoods},
    {"nightlifeNeighborhoods", &LocationModel::nightlifeNeighborhoods},
    {"attractionsNeighborhoods", &LocationModel::attractionsNeighborhoods},
    {"shoppingNeighborhoods", &LocationModel::shoppingNeighborhoods},
};

constexpr RecordList LocationModel::*kNeighborhoodLists[] = {
    &LocationModel::diningNeighborhoods,      &LocationModel::accommodationsNeighborhoods,
    &LocationModel::nightlifeNeighborhoods,   &LocationModel::attractionsNeighborhoods,
    &LocationModel::shoppingNeighborhoods,
};

// The lookups sent once the database is open, in this order. A lookup without
// a label column keeps its rows as they are; the neighbourhoods fill five lists.
struct Lookup {
  const char* sql;
  RecordList LocationModel::*list;  // null: the five neighbourhood lists
  const char* labelColumn;          // null: rows unchanged
  const char* idColumn;
};
constexpr Lookup kLookups[] = {
    {"SELECT * FROM cuisines", &LocationModel::cuisines, "CuisineName", "CuisineID"},
    {"SELECT * FROM neighborhoods", nullptr, "Neighborhood", "NeighborhoodID"},
    {"SELECT * FROM openfor", &LocationModel::openFor, "OpenForName", "OpenForID"},
    {"SELECT * FROM priceranges", &LocationModel::priceRanges, nullptr, nullptr},
    {"SELECT * FROM accommodationtypes", &LocationModel::accommodationTypes, "AccommodationType",
     "AccommodationTypeID"},
    {"SELECT * FROM amenities", &LocationModel::accommodationAmenities, "Amenity", "AmenityID"},
    {"SELECT * FROM nightlifefeatures", &LocationModel::nightlifeFeatures, "NightlifeFeature", "NightlifeFeatureID"},
    {"SELECT * FROM attractiontypes", &LocationModel::attractionTypes, "AttractionType", "AttractionTypeID"},
    {"SELECT * FROM shoppingTypes", &LocationModel::shoppingTypes, "ShoppingType", "ShoppingTypeID"},
    {"SELECT * FROM tourtypes", &LocationModel::tourTypes, "TourType", "TourTypeID"},
};

// A distance of 10.0 means unlimited at the start, because onCategoryAnswer() drops far rows only
// for limits below 10.
RecordPtr toDoSection(const char* name, const char* displayName) {
  return Record::make({{"name", name},
                       {"displayName", displayName},
                       {"preFiltered", false},
                       {"currentDistance", 10.0},
                       {"isCurrentToDoSection", false}});
}

// parentName and toDoList are absent when null.
RecordPtr appSection(const char* name, const char* displayName, const char* listView, bool subSection,
                     const char* parentName, bool parent, const char* toDoList, bool icon) {
  auto section = Record::make({{"name", name},
                               {"displayName", displayName},
                               {"listView", listView ? Value(listView) : Value()},
                               {"subSection", subSection}});
  if (parentName) section->set("parentName", parentName);
  section->set("parent", parent);
  if (toDoList) section->set("toDoList", toDoList);
  section->set("icon", icon);
  return section;
}

// These are the same three keys that loadLookup() adds to labelled rows, so option lists can be
// read alike whatever their source.
RecordPtr filterOption(Value id, Value label) {
  return Record::make({{"id", std::move(id)}, {"labelField", std::move(label)}, {"selected", false}});
}

// The id is the name of an option list, not a number; buildCategoryStatement() passes it to
// optionList().
void fillFilterCats(RecordList& list, std::initializer_list<std::pair<const char*, const char*>> cats) {
  std::vector<RecordPtr> rows;
  for (auto& [id, name] : cats) rows.push_back(Record::make({{"id", id}, {"name", name}, {"selected", false}}));
  list.replaceAll(std::move(rows));
}

}  // namespace

// homeConfigJSONPath is built from the settings parameter because settings_ is declared later in
// the class and is not yet initialised at that point. The model keeps a reference to env, so env
// must outlive it.
LocationModel::LocationModel(platform::Env& env, const Settings& settings)
    : homeConfigJSONPath(settings.contentServer + "/config/?json=get_page&id=4"),
      homeConfigurationObject(Record::make()),
      env_(env),
      settings_(settings) {
  buildTables();

  // Created before the feeds start, since the events answer uses sql_ without a null check.
  sql_ = std::make_unique<platform::SqlConnection>(env.loop());

  auto& files = env.files();
  // What an earlier run left half-written (a database copy, a narration download)
  // is of no further use; the database and the saved items are never partial.
  files.removePartials();
  // Copied only when absent: the stored file also holds the saved items, and a fresh copy over it
  // would lose them.
  if (!files.existsInStorage(kDatabase)) files.copyAppToStorage(kDatabase);

  // The sensor may be null. currentLatLng then stays empty, and category answers are neither
  // measured nor cut by distance.
  currentGeolocation = env.device().positionSensor();
  if (currentGeolocation)
    positionSubscription_ = currentGeolocation->onUpdate(
        [this](double lat, double lng) { currentLatLng = platform::GeoPoint::of(lat, lng); });

  if (auto path = files.storagePath(kDatabase))
    sql_->openAsync(*path, platform::SqlConnection::Mode::ReadWrite, [this](bool ok, const std::string&) {
      // After a failed open no lookup is sent and the lists stay empty; the feeds are requested
      // regardless.
      if (ok) onDatabaseOpened();
    });

  startFeeds();
}

// The callbacks behind these members capture this, so they are ended here, while the other members
// still exist. The connection goes first, together with its pending answers.
LocationModel::~LocationModel() {
  sql_.reset();
  homeRequest_.cancel();
  eventsRequest_.cancel();
  dealsRequest_.cancel();
  positionSubscription_.reset();
}

// The pointer is set only after the constructor returns. Code reached from the constructor must
// not call this, or it would find null and start building another model. An installed model is
// returned without reading Env::current().
LocationModel& LocationModel::getInstance() {
  auto& model = instance();
  if (!model) model = std::make_unique<LocationModel>(platform::Env::current(), Settings::build());
  return *model;
}

// The assignment destroys the previous model, so references obtained earlier from getInstance()
// must no longer be used.
void LocationModel::install(std::unique_ptr<LocationModel> model) { instance() = std::move(model); }

void LocationModel::reset() { instance().reset(); }

void LocationModel::buildTables() {
  // These names are the keys for setCurrentToDoSection() and, apart from "events", for
  // findCategoryQuery(). Events come from a feed, have no category query, and so carry no
  // distance.
  toDoSections = {
      toDoSection("dining", "Dining"),
      toDoSection("accommodations", "Accommodations"),
      toDoSection("nightlife", "Nightlife"),
      Record::make({{"name", "events"}, {"displayName", "Events"}, {"isCurrentToDoSection", false}}),
      toDoSection("attractions", "Attractions"),
      toDoSection("shopping", "Shopping"),
      toDoSection("tours", "Tours"),
  };

  appSections.replaceAll({
      appSection("home", "Home", "HomeView", false, nullptr, false, nullptr, true),
      appSection("featured", "Featured", "FeaturedView", false, nullptr, false, nullptr, true),
      appSection("thingsToDo", "Things To Do", nullptr, false, nullptr, true, nullptr, true),
      appSection("placesToDine", "Places To Dine", "DiningListView", true, "thingsToDo", false, "dining", false),
      appSection("whereToStay", "Where to Stay", "AccommodationsListView", true, "thingsToDo", false,
                 "accommodations", false),
      appSection("nightlifeMusic", "Nightlife & Music", "NightlifeListView", true, "thingsToDo", false,
                 "nightlife", false),
      appSection("events", "Events", "EventsListView", true, "thingsToDo", false, "events", false),
      appSection("shopping", "Shopping", "ShoppingListView", true, "thingsToDo", false, "shopping", false),
      appSection("attractions", "Attractions", "AttractionsListView", true, "thingsToDo", false, "attractions",
                 false),
      appSection("tours", "Tours", "ToursListView", true, "thingsToDo", false, "tours", false),
      appSection("deals", "Deals", "DealsListView", false, nullptr, false, nullptr, true),
      appSection("nearMe", "Near Me", "NearMeView", false, nullptr, false, nullptr, true),
      appSection("myTrips", "My Trips", "MyTripsView", false, nullptr, false, nullptr, true),
      appSection("walkingTours", "Walking Tours", "ToursView", false, nullptr, false, nullptr, true),
  });

  // The same five categories that findCategoryQuery() marks as measured; the near-me request runs
  // nothing for others.
  nearMeFilters.replaceAll({
      filterOption("dining", "Dining"),
      filterOption("accommodations", "Accommodations"),
      filterOption("nightlife", "Nightlife"),
      filterOption("attractions", "Attractions"),
      filterOption("shopping", "Shopping"),
  });

  // In miles. The last choice acts as no limit: with 5 a listing 14 miles away is dropped, with 10
  // it is kept.
  distances.replaceAll({0.25, 0.5, 1, 2, 5, 10});

  // Each id here needs an entry in kOptionLists and a clause in kClauses; without the clause, the
  // category would be skipped when the statement is built.
  fillFilterCats(diningFilterCats,
                 {{"diningNeighborhoods", "Neighborhood"}, {"cuisines", "Cuisine"}, {"openFor", "Open For"}});
  fillFilterCats(accommodationsFilterCats, {{"accommodationsNeighborhoods", "Neighborhood"},
                                            {"accommodationTypes", "Accommodation Types"},
                                            {"accommodationAmenities", "Amenities"}});
  fillFilterCats(nightlifeFilterCats, {{"nightlifeNeighborhoods", "Neighborhood"}, {"nightlifeFeatures", "Features"}});
  fillFilterCats(attractionFilterCats,
                 {{"attractionsNeighborhoods", "Neighborhood"}, {"attractionTypes", "Attraction Types"}});
  fillFilterCats(shoppingFilterCats,
                 {{"shoppingNeighborhoods", "Neighborhood"}, {"shoppingTypes", "Shopping Types"}});
  fillFilterCats(toursFilterCats, {{"tourTypes", "Tour Types"}});
}

void LocationModel::setCurrentToDoSection(std::string_view name) {
  // Every flag is rewritten, so at most one section is current. A name that matches none clears
  // them all, and getCurrentToDoSection() then returns null.
  for (auto& section : toDoSections) section->set("isCurrentToDoSection", section->get("name").asText() == name);
}

RecordPtr LocationModel::getCurrentToDoSection() const {
  for (auto& section : toDoSections)
    if (section->get("isCurrentToDoSection").asBool()) return section;
  return nullptr;
}

const RecordList* LocationModel::optionList(std::string_view name) const {
  for (auto& entry : kOptionLists)
    if (entry.name == name) return &(this->*entry.list);
  return nullptr;
}

RecordList* LocationModel::optionList(std::string_view name) {
  // The cast is valid because this overload runs on a non-const model; it keeps the search in one
  // place.
  return const_cast<RecordList*>(std::as_const(*this).optionList(name));
}

void LocationModel::onDatabaseOpened() {
  for (std::size_t i = 0; i < std::size(kLookups); ++i) loadLookup(i);
  // Sent after the lookups, since its answer issues up to six further statements per listing.
  loadAllLocations();
}

void LocationModel::loadLookup(std::size_t index) {
  // The callback keeps just the index; the table is static and still there when the answer
  // arrives.
  sql_->execute(kLookups[index].sql, [this, index](SqlResult result) {
    if (!result.ok) return;
    const Lookup& lookup = kLookups[index];
    if (!lookup.list) {
      // Every list gets records of its own. Shared ones would carry the selected flag across, so
      // choosing a neighbourhood for dining would also choose it for nightlife.
      for (auto list : kNeighborhoodLists) {
        std::vector<RecordPtr> options;
        options.reserve(result.rows.size());
        for (auto& row : result.rows)
          options.push_back(filterOption(row->get(lookup.idColumn), row->get(lookup.labelColumn)));
        (this->*list).replaceAll(std::move(options));
      }
      return;
    }
    // The row keeps its columns and gains the option keys: CuisineID 4 with CuisineName "Thai"
    // also gets id 4, labelField "Thai" and selected false.
    if (lookup.labelColumn) {
      for (auto& row : result.rows) {
        row->set("selected", false);
        row->set("labelField", row->get(lookup.labelColumn));
        row->set("id", row->get(lookup.idColumn));
      }
    }
    (this->*lookup.list).replaceAll(std::move(result.rows));
  });
}

}  // namespace guide
