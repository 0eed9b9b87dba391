// Each kind of request is made with its own options where the app makes it:
// the feeds, the home tiles' and a listing's pictures and the narration files
// with the size bound and time-outs of their kind from the settings (a
// narration with no total time-out); the featured page and the shortener with
// the page request.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "guide/business/Bitly.h"
#include "guide/models/ToursModel.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

using platform::HttpOptions;

const std::int64_t kInWindow = 1'800'000'000'000;  // inside the sample site's featured window

support::AppOptions unstarted() {
  support::AppOptions options;
  options.start = false;
  options.nowMs = kInWindow;
  return options;
}

class RequestOptionsTest : public ::testing::Test {
 protected:
  RequestOptionsTest() {
    // Bounds and time-outs unlike the client's defaults, so that a request
    // made without its own options shows.
    auto& settings = fx.settings;
    settings.feedMaxBytes = 3'000'001;
    settings.pictureMaxBytes = 3'000'002;
    settings.narrationMaxBytes = 3'000'003;
    settings.narrationIdleTimeoutMs = 29'999;
    settings.pageMaxBytes = 3'000'004;
    fx.http.setObserver([this](const std::string& url, const HttpOptions& options) {
      heard.emplace_back(url.substr(fx.server().baseUrl().size()), options);
    });
    fx.start();
  }
  ~RequestOptionsTest() override {
    fx.http.setObserver(nullptr);
    guide::Bitly::reset();
  }

  std::vector<std::pair<std::string, HttpOptions>> heard;  // path and query, options
  support::AppFixture fx{unstarted()};
};

TEST_F(RequestOptionsTest, EachKindOfRequestIsMadeWithItsOwnOptions) {
  // The feeds and the home tiles come with the start; then a listing, a
  // tour's narration, the featured page and a short link.
  auto& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  fx.model().selectedLocationObject = fx.model().allLocations.at(0);
  nav.pushScreen("LocationDetailView");
  fx.driver().settle();
  nav.popScreen();
  guide::ToursModel::getInstance().selectedTour = "lgbt";
  nav.pushScreen("ToursLandingView");
  fx.driver().settle();
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  nav.popScreen();
  ASSERT_TRUE(fx.driver().tap("homeButton1"));
  guide::Bitly::getInstance().shortenUrl("http://cellar.example/early");
  fx.driver().settle();

  const auto& settings = fx.settings;
  const HttpOptions page = settings.pageRequest();
  struct Case {
    const char* what;
    std::string path;
    HttpOptions options;
  };
  const Case cases[] = {
      {"home configuration", "/config/", settings.feedRequest()},
      {"events", "/appsync/events.json", settings.feedRequest()},
      {"deals", "/appsync/deals-updates.php", settings.feedRequest()},
      {"home tile picture", "/images/tile", settings.pictureRequest()},
      {"listing picture", "/images/listings/", settings.pictureRequest()},
      {"narration", "/appsync/toursaudio/", settings.narrationRequest()},
      {"featured page", "/app/pages/", page},
      {"short link", "/shorten?", page},
  };
  EXPECT_EQ(settings.narrationRequest().totalTimeoutMs, 0) << "a narration has only its idle time-out";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int made = 0;
    for (const auto& [path, options] : heard) {
      if (!path.starts_with(c.path)) continue;
      ++made;
      EXPECT_EQ(options.maxBodyBytes, c.options.maxBodyBytes) << path;
      EXPECT_EQ(options.idleTimeoutMs, c.options.idleTimeoutMs) << path;
      EXPECT_EQ(options.totalTimeoutMs, c.options.totalTimeoutMs) << path;
      EXPECT_EQ(options.connectTimeoutMs, c.options.connectTimeoutMs) << path;
    }
    EXPECT_GT(made, 0) << "no such request was made";
  }
}

}  // namespace
