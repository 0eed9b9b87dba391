#pragma once
// The guide's one model. It copies the installed listing database "ombry.db"
// into storage when storage holds none (after removing the partial files an
// earlier run left in storage), opens the copy, fills the lookup and
// filter lists, loads the listings of each category, keeps the saved items in
// its `mytrips` table and fetches the home configuration, events and deals.
// Requests return nothing: their answers arrive later on the loop and are
// announced as LocationsReceivedEvent, MyTripsEvent or HomeConfigReadyEvent, or
// show in the bindable lists, whose objects stay the same for the model's life.
// Failures (no database, no feed) leave the affected lists as they were.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "guide/Settings.h"
#include "platform/Env.h"
#include "platform/data/BindableList.h"
#include "platform/data/Record.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "platform/map/GeoPoint.h"
#include "platform/ui/Bitmap.h"

namespace platform {
class SqlConnection;
struct SqlResult;
}  // namespace platform

namespace guide {

class LocationModel : public platform::EventDispatcher {
 public:
  static constexpr double RADIUS_OF_EARTH_IN_MILES = 3963;
  static constexpr double RADIUS_OF_EARTH_IN_KM = 6378;
  static constexpr double RADIUS_OF_EARTH_IN_M = 6378000;
  static constexpr double RADIUS_OF_EARTH_IN_FEET = 20925525;

  // Copies the database when needed (blocking), subscribes to the position
  // sensor, starts the open and the three feed requests; returns before any answer.
  LocationModel(platform::Env& env, const Settings& settings);
  ~LocationModel() override;

  // The one model, built on the first call from Env::current() and the build's settings.
  static LocationModel& getInstance();
  // Makes model the one getInstance() returns (tests).
  static void install(std::unique_ptr<LocationModel> model);
  // Destroys the current model (before its Env goes); the next getInstance() builds a new one.
  static void reset();
  // The settings the model was built with (the screens' server addresses too).
  const Settings& settings() const { return settings_; }

  // ---- Current listing category --------------------------------------------
  // Marks the ToDoSection of that name current and every other one not current.
  void setCurrentToDoSection(std::string_view name);
  // The current ToDoSection, or null.
  platform::RecordPtr getCurrentToDoSection() const;

  // ---- Category queries: later the collection is replaced and "received" sent
  void getRestaurants(bool filtered = false, bool nearMe = false);
  void getAccommodations(bool filtered = false, bool nearMe = false);
  void getNightlife(bool filtered = false, bool nearMe = false);
  void getAttractions(bool filtered = false, bool nearMe = false);
  void getShopping(bool filtered = false, bool nearMe = false);
  void getTours(bool filtered = false, bool nearMe = false);
  // Makes the category current and runs its query as a near-me request (1 mile);
  // a name other than the five listing categories with a distance runs nothing.
  void getNearMeLocations(std::string_view category);
  // Whether a query of that category ("dining", ..., "tours") has answered in this run.
  bool hasAnswered(std::string_view category) const;
  // Later: selectedLocationObject becomes that listing (open or not), if it exists.
  void getEventLocation(std::uint32_t locationID);
  // Great-circle distance; unit "km", "meters", "feet", else miles.
  static double distanceBetweenCoordinates(const platform::GeoPoint& from, const platform::GeoPoint& to,
                                           std::string_view unit = "miles");

  // A statement with its bound parameters.
  struct Statement {
    std::string sql;
    std::vector<platform::Value> params;
  };
  // The statement of a category's query ("dining", ..., "tours") from the
  // current filter choices; empty sql for another name.
  Statement buildCategoryStatement(std::string_view category, bool filtered) const;

  // ---- Saved items: each answers with a MyTripsEvent ------------------------
  void addToMyTrips(std::uint32_t locationID = 0, std::optional<std::string> category = std::nullopt,
                    std::uint32_t eventID = 0, std::uint32_t solvaneID = 0);
  void removeFromMyTrips(std::uint32_t locationID = 0, std::uint32_t eventID = 0, std::uint32_t solvaneID = 0);
  void checkIfInMyTrips(std::uint32_t locationID = 0, std::uint32_t eventID = 0, std::uint32_t solvaneID = 0);
  // Rebuilds myTrips from the saved rows, in the order saved; then "mytripsupdated".
  void getAllMyTrips();

  // ---- Feeds -----------------------------------------------------------------
  // Parses the home configuration that arrived into homeConfigurationObject and
  // dispatches "homeConfigReady" with it; nothing when it is not a JSON object.
  void dispatchHomeConfigReadyEvent();
  // Subscribes handler to "homeConfigReady" for as long as the model lives, so
  // that the handling outlives the screen that gave it; nothing while a handler
  // given this way is held.
  void holdHomeConfigHandler(platform::EventDispatcher::Listener handler);

  // The option list named by a FilterCategory's id, or null.
  platform::RecordList* optionList(std::string_view name);
  const platform::RecordList* optionList(std::string_view name) const;

  // ---- Fields the screens read and write -------------------------------------
  int nativeDPI = 0;
  int appWidth = 0;
  int appHeight = 0;
  bool nearMeFiltered = false;
  std::optional<std::string> nearMeCategory;
  platform::RecordPtr selectedLocationObject;
  platform::RecordPtr selectedEventObject;
  platform::RecordPtr selectedDealObject;
  platform::RecordPtr selectedDealLocationObject;
  std::string homeConfigJSONPath;
  platform::PositionSensor* currentGeolocation = nullptr;
  std::optional<platform::GeoPoint> currentLatLng;
  std::optional<std::string> currentToDoSection;
  platform::Value homeCustomFields;
  platform::BitmapPtr homeImage1Bitmap, homeImage2Bitmap, homeImage3Bitmap, homeImage4Bitmap, homeImage5Bitmap,
      homeImage6Bitmap;
  // The tile pictures' requests: they outlive the home screen that started them, not the model.
  std::vector<platform::HttpRequest> homeImageRequests;
  bool isFeaturedContent = false;
  std::vector<std::string> homeLinksArray;
  platform::Value homeConfigurationObject;
  std::vector<platform::RecordPtr> eventCategories;
  platform::RecordList eventsJSON;
  platform::RecordList deals;

  platform::RecordList restaurants, accommodations, nightlife, attractions, shopping, tours;
  platform::RecordList myTrips;
  platform::RecordList allLocations;

  platform::RecordList cuisines, openFor, accommodationTypes, accommodationAmenities, nightlifeFeatures,
      attractionTypes, shoppingTypes, tourTypes;
  platform::RecordList diningNeighborhoods, accommodationsNeighborhoods, nightlifeNeighborhoods,
      attractionsNeighborhoods, shoppingNeighborhoods;
  platform::RecordList priceRanges;

  // ---- Fixed tables ------------------------------------------------------------
  std::vector<platform::RecordPtr> toDoSections;
  platform::RecordList appSections;
  platform::RecordList navListDP;
  platform::RecordList nearMeFilters;
  platform::BindableList<double> distances;
  platform::RecordList diningFilterCats, accommodationsFilterCats, nightlifeFilterCats, attractionFilterCats,
      shoppingFilterCats, toursFilterCats;

 private:
  struct CategoryQuery;
  struct Enrichment;
  static const CategoryQuery* findCategoryQuery(std::string_view name);

  void buildTables();
  void onDatabaseOpened();
  void loadLookup(std::size_t index);
  void loadAllLocations();
  void runCategoryQuery(const CategoryQuery& query, bool filtered, bool nearMe);
  void onCategoryAnswer(const CategoryQuery& query, const platform::RecordPtr& section, bool nearMe,
                        std::optional<double> limit, std::vector<platform::RecordPtr> rows);
  void enrich(const platform::RecordPtr& row, const Enrichment& enrichment);
  void getCuisinesForRestaurant(const platform::RecordPtr& row);
  void getAmenitiesForAccommodation(const platform::RecordPtr& row);
  void getTypesForAccommodation(const platform::RecordPtr& row);
  void getFeaturesForNightlife(const platform::RecordPtr& row);
  void getTypesForAttraction(const platform::RecordPtr& row);
  void getTypesForShopping(const platform::RecordPtr& row);
  void getTypesForTour(const platform::RecordPtr& row);
  void getNeighborhoodForLocation(const platform::RecordPtr& row);
  Statement tripStatement(std::string_view verb, std::uint32_t locationID, std::uint32_t eventID,
                          std::uint32_t solvaneID) const;
  void resolveMyTrips(std::vector<platform::RecordPtr> rows);
  void startFeeds();
  void onEventsAnswer(const std::string& text);
  void onEventCategories(std::vector<platform::RecordPtr> rows);
  void onDealsAnswer(const std::string& text);

  platform::Env& env_;
  Settings settings_;
  std::string homeConfigText_;
  platform::Subscription homeConfigHandler_;
  platform::Subscription positionSubscription_;
  platform::HttpRequest homeRequest_, eventsRequest_, dealsRequest_;
  std::vector<std::string_view> answeredCategories_;  // names of the query table
  std::unique_ptr<platform::SqlConnection> sql_;  // last: dropped first, with its pending answers
};

}  // namespace guide
