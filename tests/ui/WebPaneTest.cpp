/*
 * Drives a web pane against a local HTTP server and checks the text, title, history and events
 * that result. Each loading test registers its pages first, then acts on the pane and calls
 * settle(), because a page arrives only while the loop runs. Link resolution is checked on its own
 * through the static resolve(), without a fetch.
 */
#include "platform/ui/WebPane.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/Stage.h"
#include "support/TestHttpServer.h"

namespace {

class WebPaneTest : public uitest::UiFixture {
 protected:
  // As a member of the derived class it is destroyed before ~UiFixture runs the loop idle a last
  // time.
  support::TestHttpServer server;
};

TEST_F(WebPaneTest, FollowsLinksAndMovesThroughItsHistoryAnnouncingEachLocation) {
  server.server().Get("/app/pages/zorvex.html", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("<html><head><title>Lantern Nights</title></head><body><h1>Lanterns</h1>"
                  "<a href='programme.html'>Programme</a> <a href='tel:555'>Call</a></body></html>", "text/html");
  });
  server.server().Get("/app/pages/programme.html", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("<title>Programme</title><p>Friday</p>", "text/html");
  });
  platform::Stage stage;
  // Declared outside the block, like the stage, because the pane's listener writes to it by
  // reference and the pane has to go first.
  std::vector<std::string> locations;
  {
    platform::WebPane pane;
    pane.setStage(&stage);
    pane.setViewPort({0, 90, 320, 390});
    auto sub = pane.addEventListener(platform::LocationChangeEvent::LOCATION_CHANGE, [&](const platform::Event& e) {
      locations.push_back(static_cast<const platform::LocationChangeEvent&>(e).location);
    });
    const std::string home = server.baseUrl() + "/app/pages/zorvex.html";
    pane.loadURL(home);
    settle();
    EXPECT_EQ(pane.title(), "Lantern Nights");
    // The heading ends its line while the two links share one. Links are numbered from 0 in page
    // order, so the tel: link is 1.
    EXPECT_EQ(pane.text(), "Lanterns\nProgramme Call");
    // Tried before link 0, while the first page is still showing; the exact list of locations
    // below also proves that the refusal announced nothing.
    EXPECT_FALSE(pane.followLink(1));  // not a web page
    ASSERT_TRUE(pane.followLink(0));
    settle();
    EXPECT_EQ(pane.text(), "Friday");
    pane.historyBack();
    settle();
    EXPECT_TRUE(pane.isHistoryForwardEnabled());
    pane.historyForward();
    settle();
    // One entry for each move: the load, the link, back and forward. History moves are announced
    // like fresh loads.
    EXPECT_THAT(locations, ::testing::ElementsAre(home, server.baseUrl() + "/app/pages/programme.html", home,
                                                  server.baseUrl() + "/app/pages/programme.html"));
    // An empty view port hides the pane but does not take it off the stage; only its destruction
    // does that here.
    pane.setViewPort({0, 0, 0, 0});
    EXPECT_FALSE(pane.isShown());
    EXPECT_EQ(stage.webPanes().size(), 1u);
  }
  EXPECT_TRUE(stage.webPanes().empty());  // it leaves the stage with its screen
}

TEST_F(WebPaneTest, AFailedPageSaysWhyItFailed) {
  server.server().Get("/big.html", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(std::string(1000, 'x'), "text/html");
  });
  platform::HttpOptions bounded;
  bounded.maxBodyBytes = 100;
  // Shares the fixture's loop, so settle() drives its requests too. The 1000-byte page exceeds its
  // limit of 100.
  platform::HttpClient smallPages{loop, bounded};
  platform::Env smallEnv{loop, files, smallPages, device};
  platform::Env::Scope smallScope{smallEnv};
  const struct {
    const char* path;
    std::string text;
  } cases[] = {
      {"/big.html", "The page could not be loaded (" + platform::HttpClient::TOO_LARGE + ")."},
      {"/missing.html", "The page could not be loaded (status 404)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // A new pane for each case, so neither text nor history carries over from the last failure.
    platform::WebPane pane;
    int errors = 0;
    auto sub = pane.addEventListener(platform::WebPane::ERROR, [&](const platform::Event&) { ++errors; });
    pane.loadURL(server.baseUrl() + c.path);
    settle();
    EXPECT_EQ(pane.text(), c.text);
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(WebPaneTest, ResolvesLinksAgainstThePage) {
  struct Case {
    const char* base;
    const char* url;
    const char* resolved;
  };
  // The cases differ in how much of the base survives: its folder for "b.html", scheme, host and
  // port for "/top.html", the scheme alone for "//cdn/x", and nothing for a full URL. A base
  // without a path gains the missing slash.
  const Case cases[] = {
      {"http://h:1/app/pages/a.html", "b.html", "http://h:1/app/pages/b.html"},
      {"http://h:1/app/pages/a.html?x=1", "/top.html", "http://h:1/top.html"},
      {"https://h/a/", "//cdn/x", "https://cdn/x"},
      {"http://h", "b.html", "http://h/b.html"},
      {"http://h/a.html", "https://other/x", "https://other/x"},
  };
  for (auto& c : cases) EXPECT_EQ(platform::WebPane::resolve(c.base, c.url), c.resolved) << c.url;
}


TEST_F(WebPaneTest, AByteThatIsNoUtf8CostsOneCharacter) {
  server.server().Get("/latin1.html", [](const httplib::Request&, httplib::Response& r) {
    // In UTF-8, E9 opens a three-byte character, so a careless decoder would swallow the space and
    // the letter after it. Only the E9 may turn into U+FFFD, the bytes EF BF BD.
    r.set_content("<title>Caf\xe9 Night</title><p>Caf\xe9 Lune</p>", "text/html");
  });
  platform::WebPane pane;
  pane.loadURL(server.baseUrl() + "/latin1.html");
  settle();
  EXPECT_EQ(pane.title(), "Caf\xEF\xBF\xBD Night");
  EXPECT_EQ(pane.text(), "Caf\xEF\xBF\xBD Lune");
}

}  // namespace
