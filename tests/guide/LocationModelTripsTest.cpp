// The saved items: adding, checking, removing and resolving them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "guide/events/MyTripsEvent.h"
#include "guide/models/LocationModel.h"
#include "support/GuideFixture.h"

namespace {

using guide::MyTripsEvent;
using platform::Record;
using support::EventLog;
using support::GuideFixture;
using ::testing::ElementsAre;

const std::string& ISMYTRIP = MyTripsEvent::ISMYTRIP;
const std::string& ISNOTMYTRIP = MyTripsEvent::ISNOTMYTRIP;
const std::string& UPDATED = MyTripsEvent::MYTRIPSUPDATED;

// Each test gets a fresh fixture and a started model. The order of the members matters: the model
// is built from fx, and the log listens to the model.
class LocationModelTrips : public ::testing::Test {
 protected:
  GuideFixture fx;
  std::unique_ptr<guide::LocationModel> model = fx.startModel();
  EventLog log{*model, {ISMYTRIP, ISNOTMYTRIP, UPDATED}};

  // Lets the queued work finish, then hands over the events and empties the log, so each call
  // returns only what was heard since the one before.
  std::vector<std::string> heard() {
    fx.loop.runUntilIdle();
    return std::exchange(log.types, {});
  }
};

// Saving does not look for an earlier row: two adds make two rows and two list entries, while a
// removal deletes by id and so takes both.
TEST_F(LocationModelTrips, AListingSavedTwiceShowsTwiceAndOneRemovalDeletesBoth) {
  model->addToMyTrips(1, "dining");
  model->addToMyTrips(1, "dining");
  model->checkIfInMyTrips(1);
  model->getAllMyTrips();
  EXPECT_THAT(heard(), ElementsAre(ISMYTRIP, ISMYTRIP, ISMYTRIP, UPDATED));
  EXPECT_THAT(model->myTrips.items(), ElementsAre(model->allLocations[0], model->allLocations[0]));

  model->removeFromMyTrips(1);
  model->checkIfInMyTrips(1);
  // Removing an id that was never saved still answers ISNOTMYTRIP, the third of the three expected
  // below.
  model->removeFromMyTrips(4242);
  model->getAllMyTrips();
  EXPECT_THAT(heard(), ElementsAre(ISNOTMYTRIP, ISNOTMYTRIP, ISNOTMYTRIP, UPDATED));
  EXPECT_TRUE(model->myTrips.empty());
  EXPECT_TRUE(fx.query("SELECT * FROM mytrips").empty());
}

// Values reach the table unchanged. A category with quotes and SQL in it is stored as plain text,
// an omitted one as NULL, and an omitted event id as 0.
TEST_F(LocationModelTrips, RowsKeepTheirColumnsAndTheCategoryAsGiven) {
  model->addToMyTrips(2, "Chef's table");
  model->addToMyTrips(3);
  model->addToMyTrips(0, "x', 0, 0); DROP TABLE mytrips; --", 204);
  EXPECT_THAT(heard(), ElementsAre(ISMYTRIP, ISMYTRIP, ISMYTRIP));
  EXPECT_EQ(fx.query("SELECT LocationID, Category, EventID, SolvaneID FROM mytrips ORDER BY rowid"),
            (std::vector<std::vector<std::string>>{{"2", "Chef's table", "0", "0"},
                                                   {"3", "NULL", "0", "0"},
                                                   {"0", "x', 0, 0); DROP TABLE mytrips; --", "204", "0"}}));
}

// A non-zero event id alone decides the match: 204 is found with listing 0 or 7, while 205 is not
// found even with listing 5, which is saved.
TEST_F(LocationModelTrips, ASavedEventIsFoundAndRemovedWhateverListingItWasSavedWith) {
  model->addToMyTrips(5, "events", 204);
  model->addToMyTrips(5, "dining");
  model->checkIfInMyTrips(0, 204);
  model->checkIfInMyTrips(7, 204);
  model->checkIfInMyTrips(5, 205);
  EXPECT_THAT(heard(), ElementsAre(ISMYTRIP, ISMYTRIP, ISMYTRIP, ISMYTRIP, ISNOTMYTRIP));

  // Deletes the event's row only. The "dining" row of the same listing stays, so the plain check
  // on listing 5 still answers ISMYTRIP.
  model->removeFromMyTrips(0, 204);
  model->checkIfInMyTrips(5, 204);
  model->checkIfInMyTrips(5);
  EXPECT_THAT(heard(), ElementsAre(ISNOTMYTRIP, ISNOTMYTRIP, ISMYTRIP));
}

TEST_F(LocationModelTrips, ResolveToTheLoadedRecordsInTheOrderSaved) {
  model->getAllMyTrips();
  EXPECT_THAT(heard(), ElementsAre(UPDATED));
  EXPECT_TRUE(model->myTrips.empty());

  // One id is text and the other a number, and both must match the number in the saved row. The
  // feed order is the reverse of the saving order, so the result can't pass by following the feed.
  auto concert = Record::make({{"id", "204"}, {"headline", "Harbour Lights"}});
  auto parade = Record::make({{"id", 205}, {"headline", "Lantern Parade"}});
  model->eventsJSON.replaceAll({parade, concert});
  model->addToMyTrips(7);
  model->addToMyTrips(3, "events", 204);    // listing and event: shows as the event
  model->addToMyTrips(1);
  model->addToMyTrips(0, "events", 999);    // left the feed
  model->addToMyTrips(10);                  // closed listing
  model->addToMyTrips(0, "festival", 0, 3); // a festival item
  model->addToMyTrips(0, "events", 205);
  heard();
  // A row removed and another saved later: the order is still the order of saving.
  fx.exec("DELETE FROM mytrips WHERE LocationID = 1; INSERT INTO mytrips VALUES (2, 'dining', 0, 0);");
  model->getAllMyTrips();
  EXPECT_THAT(heard(), ElementsAre(UPDATED));
  EXPECT_THAT(model->myTrips.items(),
              ElementsAre(model->allLocations[6], concert, parade, model->allLocations[1]));
}

}  // namespace
