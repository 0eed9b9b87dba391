// The saved items ("My Trips"): rows of the mytrips table in the storage copy.
#include "guide/events/MyTripsEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/sql/SqlConnection.h"

namespace guide {

using platform::RecordPtr;
using platform::SqlResult;
using platform::Value;

// An absent category is bound as an empty Value, so the four parameters still line up with the
// four placeholders.
void LocationModel::addToMyTrips(std::uint32_t locationID, std::optional<std::string> category,
                                 std::uint32_t eventID, std::uint32_t solvaneID) {
  std::vector<Value> params{Value(locationID), category ? Value(std::move(*category)) : Value(), Value(eventID),
                            Value(solvaneID)};
  sql_->execute("INSERT INTO mytrips (LocationID, Category, EventID, SolvaneID) VALUES (?, ?, ?, ?)",
                std::move(params), [this](SqlResult result) {
                  // A failed insert dispatches nothing, so a listener cannot count on an answer to
                  // every call.
                  if (result.ok) dispatchEvent(MyTripsEvent(MyTripsEvent::ISMYTRIP));
                });
}

// A saved event is found by its event and festival ids alone: the listing id it
// was stored with may differ from the one the caller holds now.
LocationModel::Statement LocationModel::tripStatement(std::string_view verb, std::uint32_t locationID,
                                                      std::uint32_t eventID, std::uint32_t solvaneID) const {
  // The verb carries everything before FROM ("DELETE" or "SELECT *"), so removal and lookup share
  // one rule for which row is meant.
  Statement statement{std::string(verb), {}};
  if (eventID > 0) {
    statement.sql += " FROM mytrips WHERE EventID=? AND SolvaneID=?";
    statement.params = {Value(eventID), Value(solvaneID)};
  } else {
    // Without an event all three ids must match. For listing 7 the parameters are 7, 0, 0, which
    // leaves out event 12 saved at the same listing.
    statement.sql += " FROM mytrips WHERE LocationID=? AND EventID=? AND SolvaneID=?";
    statement.params = {Value(locationID), Value(eventID), Value(solvaneID)};
  }
  return statement;
}

// Success of the statement is the only test, so ISNOTMYTRIP also follows a DELETE that matched no
// row. The myTrips list is not touched here.
void LocationModel::removeFromMyTrips(std::uint32_t locationID, std::uint32_t eventID, std::uint32_t solvaneID) {
  Statement statement = tripStatement("DELETE", locationID, eventID, solvaneID);
  sql_->execute(std::move(statement.sql), std::move(statement.params), [this](SqlResult result) {
    if (result.ok) dispatchEvent(MyTripsEvent(MyTripsEvent::ISNOTMYTRIP));
  });
}

// Answers through the same two events as adding and removing, so one listener can keep a saved
// mark current. A failed query stays silent rather than reporting "not saved".
void LocationModel::checkIfInMyTrips(std::uint32_t locationID, std::uint32_t eventID, std::uint32_t solvaneID) {
  Statement statement = tripStatement("SELECT *", locationID, eventID, solvaneID);
  sql_->execute(std::move(statement.sql), std::move(statement.params), [this](SqlResult result) {
    if (!result.ok) return;
    dispatchEvent(MyTripsEvent(result.rows.empty() ? MyTripsEvent::ISNOTMYTRIP : MyTripsEvent::ISMYTRIP));
  });
}

void LocationModel::getAllMyTrips() {
  sql_->execute("SELECT * FROM mytrips ORDER BY rowid", [this](SqlResult result) {
    if (result.ok) resolveMyTrips(std::move(result.rows));
  });
}

// Turns the stored ids into the loaded records, keeping the rowid order of the rows. A row whose
// event or listing is not loaded adds nothing to the list.
void LocationModel::resolveMyTrips(std::vector<RecordPtr> rows) {
  std::vector<RecordPtr> items;
  for (auto& row : rows) {
    const std::int64_t eventID = row->get("EventID").toInteger().value_or(0);
    if (eventID > 0) {
      for (auto& event : eventsJSON)
        if (event->get("id").toInteger() == eventID) items.push_back(event);
      continue;
    }
    // A row with a festival id but no event id must not fall through and show up as its plain
    // listing.
    if (row->get("SolvaneID").toInteger().value_or(0) > 0) continue;
    const auto locationID = row->get("LocationID").toInteger();
    if (!locationID) continue;
    for (auto& location : allLocations)
      if (location->get("LocationID").toInteger() == locationID) items.push_back(location);
  }
  // The list is swapped in one step and the event sent last, so listeners of MYTRIPSUPDATED
  // already read the new items.
  myTrips.replaceAll(std::move(items));
  myTrips.refresh();
  dispatchEvent(MyTripsEvent(MyTripsEvent::MYTRIPSUPDATED));
}

}  // namespace guide
