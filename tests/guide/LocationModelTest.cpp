// The model's start: the database copy, the lookups, the fixed tables, the
// position and the one instance.
#include "guide/models/LocationModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "guide/events/LocationsReceivedEvent.h"
#include "guide/events/MyTripsEvent.h"
#include "support/GuideFixture.h"

namespace {

using guide::LocationModel;
using guide::LocationsReceivedEvent;
using guide::MyTripsEvent;
using platform::RecordList;
using support::EventLog;
using support::GuideFixture;
using ::testing::ElementsAre;

// Reads one field from each record as text, in list order, so ElementsAre on the result checks the
// order as well as the contents. Numbers come out as text too, which lets the same helper check
// ids such as 1 and 2.
std::vector<std::string> texts(const RecordList& list, const char* key) {
  std::vector<std::string> out;
  for (auto& record : list) out.push_back(record->get(key).toText());
  return out;
}

// Gives the field names in the order the record holds them. Comparing the whole result with
// ElementsAre proves both that the named columns are there and that no others are.
std::vector<std::string> keys(const platform::Record& record) {
  std::vector<std::string> out;
  for (auto& [key, value] : record.fields()) out.push_back(key);
  return out;
}

// One start on a fresh storage directory, checked from the copied file up to the listings. The
// counts and names come from the fixture's database, so a change to that data must be carried
// through here.
TEST(LocationModelStart, FirstStartCopiesTheDatabaseAndFillsTheLookups) {
  GuideFixture fx;
  auto model = fx.startModel();
  ASSERT_TRUE(std::filesystem::exists(fx.storedDatabase()));

  // Lookup rows keep their columns, in the database's order, and gain the option keys.
  ASSERT_EQ(model->cuisines.size(), 3u);
  // Seafood is the first record although its id is 12: a position in a lookup list says nothing
  // about the id. "labelField" repeats CuisineName and "id" repeats CuisineID, and "selected"
  // starts out false.
  auto& seafood = *model->cuisines[0];
  EXPECT_THAT(keys(seafood), ElementsAre("CuisineID", "CuisineName", "selected", "labelField", "id"));
  EXPECT_EQ(seafood.get("labelField").asText(), "Seafood");
  EXPECT_EQ(seafood.get("id").asInt(), 12);
  EXPECT_FALSE(seafood.get("selected").asBool());
  EXPECT_THAT(texts(model->openFor, "labelField"), ElementsAre("Lunch", "Dinner"));
  EXPECT_THAT(texts(model->shoppingTypes, "labelField"), ElementsAre("Books", "Outlet"));
  EXPECT_THAT(texts(model->tourTypes, "id"), ElementsAre("1", "2"));
  ASSERT_EQ(model->priceRanges.size(), 3u);
  // Price ranges keep just their two columns. They get no "selected", "labelField" or "id", so
  // code that handles option lists can't treat them as one.
  EXPECT_THAT(keys(*model->priceRanges[1]), ElementsAre("PriceRangeID", "PriceRangeName"));

  // The five neighbourhood lists hold records of their own.
  for (auto* list : {&model->diningNeighborhoods, &model->accommodationsNeighborhoods, &model->nightlifeNeighborhoods,
                     &model->attractionsNeighborhoods, &model->shoppingNeighborhoods}) {
    EXPECT_THAT(texts(*list, "labelField"), ElementsAre("Old Quay", "Marsh End"));
    // Here the key order is left open, but the set is exact: the neighbourhood records carry the
    // three option keys and none of the table's own columns.
    EXPECT_THAT(keys(*list->at(0)), ::testing::UnorderedElementsAre("id", "labelField", "selected"));
  }
  // Marks the first dining neighbourhood as chosen and looks at its shopping counterpart. If the
  // lists shared records, a choice made in one category's filter would show up in the others.
  model->diningNeighborhoods[0]->set("selected", true);
  EXPECT_NE(model->diningNeighborhoods[0], model->shoppingNeighborhoods[0]);
  EXPECT_FALSE(model->shoppingNeighborhoods[0]->get("selected").asBool());

  // All open listings, with their type lists and nothing else added.
  EXPECT_EQ(model->allLocations.size(), 19u);
  // The listing with id 10 is closed and must not be loaded. From there on a listing's index is
  // not simply its id minus one.
  for (auto& listing : model->allLocations) EXPECT_NE(listing->get("LocationID").asInt(), 10);
  auto anchor = model->allLocations[0];
  EXPECT_EQ(anchor->get("LocationName1").asText(), "Anchor Grill");
  ASSERT_TRUE(anchor->get("cuisines").isList());
  // The type list holds whole lookup rows, not bare ids: the first is read by its name, the second
  // by its id, 12, which is Seafood's.
  auto& cuisines = *anchor->get("cuisines").asList();
  ASSERT_EQ(cuisines.size(), 2u);
  EXPECT_EQ(cuisines[0].asRecord()->get("CuisineName").asText(), "Creole");
  EXPECT_EQ(cuisines[1].asRecord()->get("CuisineID").asInt(), 12);
  // Neither key is present after a start. Code that reads them has to allow for a listing on which
  // they have not been set.
  EXPECT_FALSE(anchor->has("neighborhood"));
  EXPECT_FALSE(anchor->has("distance"));
  // A listing without types lacks the key altogether instead of holding an empty list, so callers
  // must ask has() before they call asList().
  EXPECT_FALSE(model->allLocations[2]->has("cuisines"));  // Cypress Table has none
  auto inn = model->allLocations[9];
  EXPECT_EQ(inn->get("LocationName1").asText(), "Harbor Inn");
  EXPECT_TRUE(inn->has("accommodationTypes"));
  // The inn has accommodation types but no amenities at this point; the start loads the one list
  // and leaves out the other.
  EXPECT_FALSE(inn->has("amenities"));
}

// Two starts on one fixture, so the second finds the storage directory as the first left it. The
// inner block ends the first model before the next one is built.
TEST(LocationModelStart, LaterStartsKeepTheCopyAndItsSavedItems) {
  GuideFixture fx;
  {
    auto model = fx.startModel();
    model->addToMyTrips(1, "dining");
    // The save is finished by running the loop; without this the model could go away before the
    // row is stored, and the check on the saved items below would prove nothing.
    fx.loop.runUntilIdle();
  }
  // An update brings a changed installed database; the copy stays as it was.
  fx.installDatabase("UPDATE locations SET LocationName1 = 'Renamed Grill' WHERE LocationID = 1;");
  auto model = fx.startModel();
  // The old name shows that the listings are read from the stored copy. Taking over the changed
  // installed file would also have lost the row in mytrips.
  EXPECT_EQ(model->allLocations[0]->get("LocationName1").asText(), "Anchor Grill");
  model->getAllMyTrips();
  fx.loop.runUntilIdle();
  ASSERT_EQ(model->myTrips.size(), 1u);
  // Compares the record pointers, not the contents: a saved listing is the very record held in
  // allLocations, so a change made through one list is seen through the other.
  EXPECT_EQ(model->myTrips[0], model->allLocations[0]);
}

// What an earlier run left half-written goes at the next start: the copy of
// the database cut short by a kill, and narration downloads in the making; the
// database, its saved items and every other file stay.
TEST(LocationModelStart, StartRemovesThePartialFilesAnEarlierRunLeft) {
  GuideFixture fx;
  // 64 KiB of filler that is no database, so a model that mistook one of these files for its copy
  // would come up without the three cuisines.
  const std::string junk(64 * 1024, 'j');
  // Creates parent directories as needed, since one of the names below lies in a subdirectory.
  // That case shows that the clean-up also reaches below the top of the storage directory.
  auto write = [&](const std::string& name) {
    std::filesystem::create_directories((fx.storageDir / name).parent_path());
    std::ofstream(fx.storageDir / name, std::ios::binary) << junk;
  };
  write("ombry.db.partial-Qx81Zc");  // killed while copying at the first start
  {
    auto model = fx.startModel();
    EXPECT_FALSE(std::filesystem::exists(fx.storageDir / "ombry.db.partial-Qx81Zc"));
    // With only the cut-short file in storage, the start still made a full copy: the leftover was
    // neither used nor counted as an existing database.
    EXPECT_EQ(model->cuisines.size(), 3u);
    // Saves an item between the two clean-ups, so the second start has something to lose if it
    // removed or replaced the real database.
    model->addToMyTrips(1, "dining");
    fx.loop.runUntilIdle();
  }
  // Both endings that count as partial: a plain ".partial", and ".partial-" followed by six
  // letters or digits, as in "a1B2c3".
  const std::vector<std::string> partial = {"0236Treme_01.mp3.partial", "0236Treme_02.mp3.partial-a1B2c3",
                                            "audio/LGBT-6-1.mp3.partial"};
  // Near misses that must stay: a finished download, ".partial" in the middle of a name, a suffix
  // of two characters ("ab"), no name before ".partial", and a suffix of seven characters
  // ("toolong").
  const std::vector<std::string> kept = {"0236Treme_03.mp3", "notes.partial.txt", "x.partial-ab", ".partial",
                                         "ombry.db.partial-toolong"};
  for (const auto& name : partial) write(name);
  for (const auto& name : kept) write(name);
  auto model = fx.startModel();
  for (const auto& name : partial) EXPECT_FALSE(std::filesystem::exists(fx.storageDir / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(fx.storageDir / name)) << name;
  model->getAllMyTrips();
  fx.loop.runUntilIdle();
  EXPECT_EQ(model->myTrips.size(), 1u) << "the saved items are untouched";
}

// The fixture argument false leaves out the installed database. Calls on such a model must do
// nothing, and the failed start must not stand in the way of a later one that finds the database.
TEST(LocationModelStart, WithoutAnInstalledDatabaseTheModelHasNoContentsAndALaterStartCopies) {
  GuideFixture fx(false);
  {
    auto model = fx.startModel();
    // Listens for the answers that the three calls below would give with a database. Without one
    // they stay silent, so a caller can't count on an event for each call.
    EventLog log(*model, {LocationsReceivedEvent::RECEIVED, MyTripsEvent::ISMYTRIP, MyTripsEvent::MYTRIPSUPDATED});
    EXPECT_FALSE(std::filesystem::exists(fx.storedDatabase()));
    model->getRestaurants();
    model->addToMyTrips(1);
    model->getAllMyTrips();
    fx.loop.runUntilIdle();
    EXPECT_TRUE(log.types.empty());
    EXPECT_TRUE(model->cuisines.empty());
    // An existing stored file is kept by later starts, so even an empty one left here would block
    // the copy that the second half expects.
    EXPECT_TRUE(model->allLocations.empty());
    // Nothing half-written is left to be taken for a copy.
    EXPECT_TRUE(std::filesystem::is_empty(fx.storageDir));
  }
  // Same storage directory, but now there is something to copy. The full counts show that the
  // earlier failure left no mark.
  fx.installDatabase();
  auto model = fx.startModel();
  EXPECT_EQ(model->cuisines.size(), 3u);
  EXPECT_EQ(model->allLocations.size(), 19u);
}

// A stored file that can't be read as a database is left in place, and the model stays empty. The
// installed database is there in this test, which is what makes the last check meaningful.
TEST(LocationModelStart, AStoredFileThatIsNoDatabaseAnswersNothing) {
  GuideFixture fx;
  {
    // Puts plain text under the database's name before the model starts, so the start finds a
    // stored file and does not copy.
    auto writer = fx.files.openForWriting("ombry.db");
    ASSERT_TRUE(writer->write("not a database, only text"));
    ASSERT_TRUE(writer->commit());
  }
  auto model = fx.startModel();
  // ISNOTMYTRIP is in the list on purpose: a check that could not be carried out must not be
  // reported as "not saved".
  EventLog log(*model, {LocationsReceivedEvent::RECEIVED, MyTripsEvent::ISMYTRIP, MyTripsEvent::ISNOTMYTRIP,
                        MyTripsEvent::MYTRIPSUPDATED});
  model->getRestaurants();
  model->checkIfInMyTrips(1);
  model->getAllMyTrips();
  model->getEventLocation(1);
  fx.loop.runUntilIdle();
  EXPECT_TRUE(log.types.empty());
  EXPECT_TRUE(model->restaurants.empty());
  EXPECT_TRUE(model->cuisines.empty());
  EXPECT_EQ(model->selectedLocationObject, nullptr);
  // The stored file was not replaced by the installed one.
  EXPECT_EQ(fx.files.readStorage("ombry.db"), "not a database, only text");
}

// Starts one model without a sensor and one with it. The sensor is set on the device before the
// second start, which is where that model picks it up.
TEST(LocationModelStart, TheModelFollowsThePositionSensorWhenTheDeviceHasOne) {
  GuideFixture fx;
  {
    auto model = fx.startModel();
    EXPECT_EQ(model->currentGeolocation, nullptr);
    EXPECT_FALSE(model->currentLatLng.has_value());
  }
  fx.device.setPositionSensor(std::make_unique<platform::PositionSensor>(fx.loop));
  auto model = fx.startModel();
  EXPECT_EQ(model->currentGeolocation, fx.device.positionSensor());
  // Having a sensor is not yet having a position: currentLatLng stays empty until the first
  // report, so readers must test it before use.
  EXPECT_FALSE(model->currentLatLng.has_value());
  fx.device.positionSensor()->report(40.1234567, -75.5);
  fx.loop.runUntilIdle();
  ASSERT_TRUE(model->currentLatLng.has_value());
  // The reported 40.1234567 equals a point made from 40.123457: positions are compared at six
  // decimals, and the seventh is rounded away.
  EXPECT_EQ(*model->currentLatLng, platform::GeoPoint::of(40.123457, -75.5));
  // A second report replaces the first, so currentLatLng holds the latest position only.
  fx.device.positionSensor()->report(41, -76);
  fx.loop.runUntilIdle();
  EXPECT_EQ(*model->currentLatLng, platform::GeoPoint::of(41, -76));
}

// Walks the single instance through its life: built at the first call, the same object at the
// next, then replaced by one that is handed in.
TEST(LocationModelStart, GetInstanceBuildsOneModelUntilReset) {
  GuideFixture fx;
  // getInstance() takes no arguments, so the environment it builds with has to be made current
  // first. Being declared after fx, the scope also ends before the environment does.
  platform::Env::Scope scope(fx.env);
  LocationModel& first = LocationModel::getInstance();
  EXPECT_EQ(&LocationModel::getInstance(), &first);
  auto own = std::make_unique<LocationModel>(fx.env, GuideFixture::settingsFor());
  // Keeps the address before the pointer is moved: install() takes over ownership, and own is
  // empty afterwards.
  LocationModel* installed = own.get();
  LocationModel::install(std::move(own));
  // From here on the reference named first must not be used, as the installed model has taken the
  // place of the one it referred to.
  EXPECT_EQ(&LocationModel::getInstance(), installed);
  fx.loop.runUntilIdle();
  EXPECT_EQ(installed->cuisines.size(), 3u);
  // The instance would otherwise outlive this test and go on using an environment that ends with
  // fx.
  LocationModel::reset();
}

TEST(LocationModelTables, HoldTheFixedContents) {
  GuideFixture fx;
  auto model = fx.startModel();

  std::vector<std::string> sections;
  // Joins name, displayName, currentDistance and preFiltered with colons. A field that is absent
  // reads as empty text, so the events section, which has neither a distance nor a filter flag,
  // gives "events:Events::".
  for (auto& section : model->toDoSections)
    sections.push_back(section->get("name").asText() + ":" + section->get("displayName").asText() + ":" +
                       section->get("currentDistance").toText() + ":" + section->get("preFiltered").toText());
  EXPECT_THAT(sections, ElementsAre("dining:Dining:10:false", "accommodations:Accommodations:10:false",
                                    "nightlife:Nightlife:10:false", "events:Events::", "attractions:Attractions:10:false",
                                    "shopping:Shopping:10:false", "tours:Tours:10:false"));
  // The joined text can't tell an absent field from an empty one; this check can.
  EXPECT_FALSE(model->toDoSections[3]->has("currentDistance"));

  std::vector<std::string> apps;
  for (auto& s : model->appSections)
    apps.push_back(s->get("name").asText() + "|" + s->get("displayName").asText() + "|" + s->get("listView").toText() +
                   "|" + s->get("subSection").toText() + "|" + s->get("parentName").toText() + "|" +
                   s->get("parent").toText() + "|" + s->get("toDoList").toText() + "|" + s->get("icon").toText());
  EXPECT_THAT(apps, ElementsAre("home|Home|HomeView|false||false||true",
                                "featured|Featured|FeaturedView|false||false||true",
                                "thingsToDo|Things To Do||false||true||true",
                                "placesToDine|Places To Dine|DiningListView|true|thingsToDo|false|dining|false",
                                "whereToStay|Where to Stay|AccommodationsListView|true|thingsToDo|false|accommodations|false",
                                "nightlifeMusic|Nightlife & Music|NightlifeListView|true|thingsToDo|false|nightlife|false",
                                "events|Events|EventsListView|true|thingsToDo|false|events|false",
                                "shopping|Shopping|ShoppingListView|true|thingsToDo|false|shopping|false",
                                "attractions|Attractions|AttractionsListView|true|thingsToDo|false|attractions|false",
                                "tours|Tours|ToursListView|true|thingsToDo|false|tours|false",
                                "deals|Deals|DealsListView|false||false||true",
                                "nearMe|Near Me|NearMeView|false||false||true",
                                "myTrips|My Trips|MyTripsView|false||false||true",
                                "walkingTours|Walking Tours|ToursView|false||false||true"));
  EXPECT_FALSE(model->appSections[0]->has("parentName"));
  EXPECT_FALSE(model->appSections[0]->has("toDoList"));
  EXPECT_TRUE(model->navListDP.empty());

  EXPECT_THAT(texts(model->nearMeFilters, "id"),
              ElementsAre("dining", "accommodations", "nightlife", "attractions", "shopping"));
  // The largest choice, 10, is also the currentDistance that the sections above start with, so the
  // starting value is one the user can pick.
  EXPECT_THAT(model->distances.items(), ElementsAre(0.25, 0.5, 1, 2, 5, 10));
  EXPECT_THAT(texts(model->diningFilterCats, "id"), ElementsAre("diningNeighborhoods", "cuisines", "openFor"));
  EXPECT_THAT(texts(model->accommodationsFilterCats, "name"),
              ElementsAre("Neighborhood", "Accommodation Types", "Amenities"));
  EXPECT_THAT(texts(model->nightlifeFilterCats, "id"), ElementsAre("nightlifeNeighborhoods", "nightlifeFeatures"));
  EXPECT_THAT(texts(model->attractionFilterCats, "id"), ElementsAre("attractionsNeighborhoods", "attractionTypes"));
  EXPECT_THAT(texts(model->shoppingFilterCats, "name"), ElementsAre("Neighborhood", "Shopping Types"));
  EXPECT_THAT(texts(model->toursFilterCats, "id"), ElementsAre("tourTypes"));
  // Each FilterCategory id names an option list of the model.
  for (auto* cats : {&model->diningFilterCats, &model->accommodationsFilterCats, &model->nightlifeFilterCats,
                     &model->attractionFilterCats, &model->shoppingFilterCats, &model->toursFilterCats})
    for (auto& cat : *cats) EXPECT_NE(model->optionList(cat->get("id").asText()), nullptr) << cat->get("id").asText();
  // The lookup returns the address of the model's own list, not a copy, so changes made through it
  // reach the model.
  EXPECT_EQ(model->optionList("accommodationAmenities"), &model->accommodationAmenities);
}

// The sections are fixed tables, so they are there even though this fixture has no installed
// database.
TEST(LocationModelTables, KeepAtMostOneCurrentCategory) {
  GuideFixture fx(false);
  auto model = fx.startModel();
  EXPECT_EQ(model->getCurrentToDoSection(), nullptr);
  model->setCurrentToDoSection("shopping");
  EXPECT_EQ(model->getCurrentToDoSection(), model->toDoSections[5]);
  model->setCurrentToDoSection("events");
  EXPECT_EQ(model->getCurrentToDoSection(), model->toDoSections[3]);
  // Choosing "events" has to clear the flag on "shopping"; otherwise two sections would claim to
  // be the current one.
  EXPECT_FALSE(model->toDoSections[5]->get("isCurrentToDoSection").asBool());
  model->setCurrentToDoSection("walkingTours");
  EXPECT_EQ(model->getCurrentToDoSection(), nullptr);
}

}  // namespace
