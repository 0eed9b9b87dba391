// The feeds: home configuration, events and deals, from a server on loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "guide/events/HomeConfigReadyEvent.h"
#include "guide/models/LocationModel.h"
#include "platform/time/DateFormat.h"
#include "support/GuideFixture.h"
#include "support/TestHttpServer.h"

namespace {

using guide::HomeConfigReadyEvent;
using platform::RecordList;
using support::GuideFixture;
using support::TestHttpServer;
using ::testing::ElementsAre;

struct Answer {
  int status = 200;
  std::string body;
};

// Serves the three feeds from fixed answers.
class FeedServer {
 public:
  // The handlers capture references to elements of answers_, not copies. That works because map
  // nodes stay put and the loop runs over the member, not the moved-from parameter. Copying or
  // moving a FeedServer would leave handlers pointing into the old object.
  explicit FeedServer(std::map<std::string, Answer> answers) : answers_(std::move(answers)) {
    for (auto& [path, answer] : answers_) {
      // httplib matches the pattern against the path without its query, so "/config/" also answers
      // "/config/?json=get_page&id=4". A feed with no entry in the map gets a 404.
      server_.server().Get(path, [&answer](const httplib::Request&, httplib::Response& response) {
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
      });
    }
  }
  std::string baseUrl() const { return server_.baseUrl(); }

 private:
  // Declared before server_ so that it is destroyed after it: the handlers read these answers for
  // as long as the server exists.
  std::map<std::string, Answer> answers_;
  TestHttpServer server_;
};

std::vector<std::string> headlines(const RecordList& list) {
  std::vector<std::string> out;
  for (auto& record : list) out.push_back(record->get("headline").asText());
  return out;
}

// Mixes good and bad fields. The ids "3", 7 and "7 pm" find a category, while 99 and the array [7]
// find none. The bare 42 is no record and is dropped. "someday" and the number 20250502 yield no
// start date.
constexpr const char* kEvents = R"json([
  {"id": 1, "headline": "Undated", "categoryID": "3"},
  {"id": 2, "headline": "Late", "start": "2025-05-03 18:00", "categoryID": 7},
  {"id": 3, "headline": "Early", "start": "2025-05-01", "categoryID": "7 pm"},
  {"id": 4, "headline": "Same day", "start": "2025-05-01"},
  42,
  {"id": 5, "headline": "Unreadable", "start": "someday", "categoryID": 99},
  {"id": 6, "headline": "Numeric start", "start": 20250502, "categoryID": [7]}
])json";

TEST(LocationModelFeeds, EventsShowInFeedOrderThenDatedCategorisedAndSorted) {
  FeedServer server({{"/appsync/events.json", {200, kEvents}}});
  GuideFixture fx;
  // Built directly, not through startModel, so that the observer is in place before the loop
  // delivers the first answer.
  auto model = std::make_unique<guide::LocationModel>(fx.env, GuideFixture::settingsFor(server.baseUrl()));
  std::vector<std::vector<std::string>> shown;
  auto observer = model->eventsJSON.observe([&](const platform::ListChange&) {
    shown.push_back(headlines(model->eventsJSON));
    // The first change must show the raw feed, before dates are worked out; the second comes with
    // dates, categories and the sorted order.
    if (shown.size() == 1) {
      for (auto& event : model->eventsJSON) EXPECT_FALSE(event->has("startDate"));
    }
  });
  fx.loop.runUntilIdle();

  // Fatal on failure, because the next lines index into shown.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_THAT(shown[0], ElementsAre("Undated", "Late", "Early", "Same day", "Unreadable", "Numeric start"));
  // Dated events come first, by start. "Early" and "Same day" both start on 1 May and keep their
  // feed order, as do the three without a usable date at the end.
  EXPECT_THAT(shown[1], ElementsAre("Early", "Same day", "Late", "Undated", "Unreadable", "Numeric start"));
  std::map<std::string, std::string> categories;
  for (auto& event : model->eventsJSON)
    if (event->has("category")) categories[event->get("headline").asText()] = event->get("category").asText();
  EXPECT_EQ(categories, (std::map<std::string, std::string>{{"Early", "Concerts"}, {"Late", "Concerts"},
                                                            {"Undated", "Food"}}));
  // After sorting, index 2 is "Late" and index 4 is "Unreadable". The start text is read as local
  // time.
  EXPECT_EQ(model->eventsJSON[2]->get("startDate").asDate(), platform::makeLocalDate(2025, 5, 3, 18, 0));
  EXPECT_FALSE(model->eventsJSON[4]->has("startDate"));
  EXPECT_EQ(model->eventCategories.size(), 3u);
}

TEST(LocationModelFeeds, WithoutTheDatabaseEventsStayInFeedOrder) {
  FeedServer server({{"/appsync/events.json", {200, kEvents}}});
  GuideFixture fx(false);
  // The loop is not run here, so startModel has to return with the feed already loaded.
  auto model = fx.startModel(server.baseUrl());
  EXPECT_THAT(headlines(model->eventsJSON),
              ElementsAre("Undated", "Late", "Early", "Same day", "Unreadable", "Numeric start"));
  for (auto& event : model->eventsJSON) EXPECT_FALSE(event->has("category"));
}

TEST(LocationModelFeeds, TheHomeConfigurationIsAnnouncedOnceWithTheParsedDocument) {
  FeedServer server({{"/config/", {200, R"({"page": {"custom_fields": {"featured_title": ["Fête"]}}})"}}});
  GuideFixture fx;
  auto model = std::make_unique<guide::LocationModel>(fx.env, GuideFixture::settingsFor(server.baseUrl()));
  EXPECT_EQ(model->homeConfigJSONPath, server.baseUrl() + "/config/?json=get_page&id=4");
  std::vector<platform::Value> configs;
  auto subscription =
      model->addEventListener(HomeConfigReadyEvent::HOME_CONFIG_READY, [&](const platform::Event& event) {
        // The reference form of dynamic_cast throws on an event of another type, which fails the
        // test.
        auto& ready = dynamic_cast<const HomeConfigReadyEvent&>(event);
        EXPECT_TRUE(ready.bubbles());
        EXPECT_FALSE(ready.cancelable());
        configs.push_back(ready.homeConfig);
      });
  fx.loop.runUntilIdle();
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0], model->homeConfigurationObject);
  auto page = model->homeConfigurationObject.asRecord()->get("page").asRecord();
  // featured_title is an array holding one string; toText gives that string's text.
  EXPECT_EQ(page->get("custom_fields").asRecord()->get("featured_title").toText(), "Fête");
}

// What each feed leaves when its answer is missing, broken or of another shape.
struct ShapeCase {
  Answer home, events, deals;
  // When false, the test also requires homeConfigurationObject to be an empty record, not null.
  bool announced;
  std::vector<std::string> eventHeadlines;
  std::vector<std::string> dealTitles;
};

class FeedShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(FeedShape, LeavesTheListsAsTheAnswerAllows) {
  const ShapeCase& c = GetParam();
  FeedServer server(
      {{"/config/", c.home}, {"/appsync/events.json", c.events}, {"/appsync/deals-updates.php", c.deals}});
  GuideFixture fx;
  auto model = std::make_unique<guide::LocationModel>(fx.env, GuideFixture::settingsFor(server.baseUrl()));
  int announced = 0;
  auto subscription =
      model->addEventListener(HomeConfigReadyEvent::HOME_CONFIG_READY, [&](const platform::Event&) { ++announced; });
  fx.loop.runUntilIdle();
  EXPECT_EQ(announced, c.announced ? 1 : 0);
  if (!c.announced) {
    // Fatal, since the next line dereferences the result of asRecord.
    ASSERT_TRUE(model->homeConfigurationObject.isRecord());
    EXPECT_EQ(model->homeConfigurationObject.asRecord()->size(), 0u);
  }
  EXPECT_EQ(headlines(model->eventsJSON), c.eventHeadlines);
  std::vector<std::string> titles;
  for (auto& deal : model->deals) titles.push_back(deal->get("OfferTitle").asText());
  EXPECT_EQ(titles, c.dealTitles);
}

INSTANTIATE_TEST_SUITE_P(
    LocationModelFeeds, FeedShape,
    ::testing::Values(
        ShapeCase{{200, R"({"page": {}})"},
                  {200, R"([{"headline": "A"}])"},
                  {200, R"([{"OfferID": 2, "OfferTitle": "Two"}, 7, {"OfferID": 1, "OfferTitle": "One"}])"},
                  true,
                  {"A"},
                  {"Two", "One"}},
        ShapeCase{{200, "[]"}, {200, R"({"headline": "A"})"}, {200, R"({"OfferID": 1})"}, false, {}, {}},
        ShapeCase{{200, "{\"page\":"}, {200, "[{\"headline\""}, {200, "<html>"}, false, {}, {}},
        ShapeCase{{200, ""}, {200, "[]"}, {200, "[]"}, false, {}, {}},
        ShapeCase{{404, R"({"page": {}})"}, {404, R"([{"headline": "A"}])"}, {404, R"([{"OfferID": 1}])"}, false, {},
                  {}},
        // A bad byte (Latin-1) or a lone surrogate escape costs that character alone.
        ShapeCase{{200, "{\"page\": {\"title\": \"F\xEAte\"}}"},
                  {200, "[{\"headline\": \"Caf\xE9 night\"}, {\"headline\": \"Jazz\"}]"},
                  {200, R"([{"OfferID": 1, "OfferTitle": "Two \uDE00 one"}])"},
                  true,
                  {"Caf\uFFFD night", "Jazz"},
                  {"Two \uFFFD one"}},
        ShapeCase{{200, R"({"page": {}})"},
                  {200, R"([{"headline": "\uD83D alone"}, {"headline": "Jazz"}])"},
                  {200, "[{\"OfferID\": 1, \"OfferTitle\": \"\xE9t\xE9\"}]"},
                  true,
                  {"\uFFFD alone", "Jazz"},
                  {"\uFFFDt\uFFFD"}}));

}  // namespace

namespace {

// An answer over the feeds' size bound is a failed request: the lists stay as
// they were and the home configuration is not announced.
TEST(LocationModelFeeds, AnAnswerOverTheFeedBoundIsDropped) {
  // Trailing blanks are legal JSON, so they change the length but not the meaning. The home body
  // is 12 + 200 = 212 bytes and the other two are also a little over 200, so each exceeds the
  // smaller bound and fits the larger.
  const std::string padding(200, ' ');
  FeedServer server({{"/config/", {200, R"({"page": {}})" + padding}},
                     {"/appsync/events.json", {200, R"([{"headline": "A"}])" + padding}},
                     {"/appsync/deals-updates.php", {200, R"([{"OfferID": 1, "OfferTitle": "One"}])" + padding}}});
  // The larger bound proves that the same answers are otherwise acceptable, so the empty lists at
  // 200 can be put down to size.
  for (const std::int64_t bound : {std::int64_t{1000}, std::int64_t{200}}) {
    SCOPED_TRACE(bound);
    // A new fixture and model for each bound keep the lists loaded in the first pass out of the
    // second.
    GuideFixture fx;
    guide::Settings settings = GuideFixture::settingsFor(server.baseUrl());
    // Set before the model is built, as the settings are handed to its constructor.
    settings.feedMaxBytes = bound;
    guide::LocationModel model(fx.env, settings);
    int announced = 0;
    auto subscription =
        model.addEventListener(HomeConfigReadyEvent::HOME_CONFIG_READY, [&](const platform::Event&) { ++announced; });
    fx.loop.runUntilIdle();
    const bool within = bound == 1000;
    EXPECT_EQ(announced, within ? 1 : 0);
    EXPECT_EQ(model.eventsJSON.size(), within ? 1u : 0u);
    EXPECT_EQ(model.deals.size(), within ? 1u : 0u);
  }
}

}  // namespace
