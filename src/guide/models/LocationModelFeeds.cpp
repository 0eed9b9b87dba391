// The three feeds fetched once per run: the home configuration, the events
// (dated, categorised and sorted) and the deals.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "guide/events/HomeConfigReadyEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/json/Json.h"
#include "platform/sql/SqlConnection.h"
#include "platform/time/DateFormat.h"

namespace guide {

using platform::HttpTextResult;
using platform::RecordPtr;
using platform::SqlResult;
using platform::Value;

namespace {

// The objects of a JSON array, in order; nothing for any other value.
std::vector<RecordPtr> recordsOf(const Value& value) {
  std::vector<RecordPtr> records;
  if (!value.isList()) return records;
  records.reserve(value.asList()->size());
  // Elements of other kinds are skipped, so an array of two objects and a number yields two
  // records.
  for (auto& element : *value.asList())
    if (element.isRecord()) records.push_back(element.asRecord());
  return records;
}

}  // namespace

// The handles are kept in members so that the destructor can cancel the requests, whose callbacks
// capture this. Each feed fails on its own without holding up the others.
void LocationModel::startFeeds() {
  auto& http = env_.http();
  const auto options = settings_.feedRequest();
  homeRequest_ = http.getText(homeConfigJSONPath, options, [this](HttpTextResult result) {
    if (!result.ok) return;
    // The text is kept so that dispatchHomeConfigReadyEvent() can be called again later; each call
    // parses it afresh and announces a new object.
    homeConfigText_ = std::move(result.body);
    dispatchHomeConfigReadyEvent();
  });
  eventsRequest_ = http.getText(settings_.syncServer + "/appsync/events.json", options, [this](HttpTextResult result) {
    if (result.ok) onEventsAnswer(result.body);
  });
  dealsRequest_ = http.getText(settings_.syncServer + "/appsync/deals-updates.php", options, [this](HttpTextResult result) {
    if (result.ok) onDealsAnswer(result.body);
  });
}

void LocationModel::dispatchHomeConfigReadyEvent() {
  auto parsed = platform::parseJson(homeConfigText_);
  if (!parsed.ok || !parsed.value.isRecord()) return;
  // Stored before the dispatch, so a listener that reads the field sees the same configuration as
  // the event carries.
  homeConfigurationObject = std::move(parsed.value);
  dispatchEvent(HomeConfigReadyEvent(HomeConfigReadyEvent::HOME_CONFIG_READY, homeConfigurationObject, true));
}

void LocationModel::holdHomeConfigHandler(platform::EventDispatcher::Listener handler) {
  if (!homeConfigHandler_)
    homeConfigHandler_ = addEventListener(HomeConfigReadyEvent::HOME_CONFIG_READY, std::move(handler));
}

void LocationModel::onEventsAnswer(const std::string& text) {
  auto parsed = platform::parseJson(text);
  if (!parsed.ok) return;
  // The events show at once in feed order. Dates, category names and sorting follow when the
  // categories answer; if that query fails, the list stays as it is here. Valid JSON that is not
  // an array empties the list.
  eventsJSON.replaceAll(recordsOf(parsed.value));
  sql_->execute("SELECT * FROM categories", [this](SqlResult result) {
    if (result.ok) onEventCategories(std::move(result.rows));
  });
}

void LocationModel::onEventCategories(std::vector<RecordPtr> rows) {
  eventCategories = std::move(rows);
  // Category names by id; of rows sharing an id the last one counts.
  std::unordered_map<std::int64_t, const Value*> names;
  // The map points into the category records, which eventCategories keeps alive and which are not
  // changed below.
  for (auto& category : eventCategories)
    if (auto id = category->get("id").toInteger()) names[*id] = &category->get("name");

  // Undated events sort after every dated one; equal keys keep feed order.
  struct Keyed {
    std::int64_t startMs;
    RecordPtr event;
  };
  // The largest possible key: events with starts of none, 200 and 100 come out as 100, 200, none.
  constexpr std::int64_t kUndated = std::numeric_limits<std::int64_t>::max();
  std::vector<Keyed> keyed;
  keyed.reserve(eventsJSON.size());
  for (auto& event : eventsJSON.mutableItems()) {
    std::int64_t startMs = kUndated;
    // A start that is missing, not text or not parseable leaves the event without startDate and
    // with the undated key.
    if (const Value* start = event->find("start"); start && start->isText()) {
      if (auto date = platform::parseDate(start->asText())) {
        event->set("startDate", *date);
        startMs = date->ms;
      }
    }
    if (const Value* categoryID = event->find("categoryID")) {
      if (auto id = categoryID->toLeadingInteger()) {
        // An id without a matching category leaves the event's category key untouched.
        if (auto found = names.find(*id); found != names.end()) event->set("category", *found->second);
      }
    }
    // Moving the events out leaves empty slots in the list until the loop after the sort refills
    // them, so nothing may read the list in between.
    keyed.push_back({startMs, std::move(event)});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return a.startMs < b.startMs; });
  auto& items = eventsJSON.mutableItems();
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = std::move(keyed[i].event);
  // Announced once, after every slot is filled again.
  eventsJSON.refresh();
}

void LocationModel::onDealsAnswer(const std::string& text) {
  auto parsed = platform::parseJson(text);
  if (!parsed.ok) return;
  // Text that does not parse keeps the old deals, while valid JSON other than an array clears
  // them.
  deals.replaceAll(recordsOf(parsed.value));
}

}  // namespace guide
