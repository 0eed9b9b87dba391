// The tour landing screen in the sample app: its set-up from the chosen tour,
// the prompt when narration is missing, the download run file by file, and the
// start of the tour.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "guide/models/ToursModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/TextArea.h"
#include "support/AppFixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The folder in the source tree with the narrations the sample site serves. The tests copy files
// out of it and compare downloads with it.
const fs::path kSiteAudio = fs::path(VELMORA_SOURCE_DIR) / "data/sample-site/appsync/toursaudio";

// The zero is fixed in the name, so n must be one digit: treme(4) is "0236Treme_04.mp3".
std::string treme(int n) { return "0236Treme_0" + std::to_string(n) + ".mp3"; }

// Records, in arrival order, what the app asks of the site's audio folder, and lets a test answer
// in the site's place. The recording handler runs on the server's thread and the tests read on
// their own, so both go through mutex_.
class ToursLandingViewTest : public ::testing::Test {
 protected:
  explicit ToursLandingViewTest(support::AppOptions options = {}) : fx(std::move(options)) {
    // A pre-routing handler runs before the server looks for a route or file, so a request for a
    // narration the site lacks is recorded too.
    fx.server().server().set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      if (request.path.starts_with("/appsync/toursaudio/")) {
        // 20 is the length of "/appsync/toursaudio/", which leaves the bare file name.
        requested_.push_back(request.path.substr(20));
        // Without a Range header this adds an empty string, so ranges_ and requested_ keep
        // matching indexes.
        ranges_.push_back(request.get_header_value("Range"));
      }
      // With no answer_ set, or one that returns false, the request goes on to the normal routing.
      // mutex_ is still held here, so an answer must not call requested(), ranges() or
      // answerWith(): the mutex is not recursive.
      return answer_ && answer_(request, response) ? httplib::Server::HandlerResponse::Handled
                                                   : httplib::Server::HandlerResponse::Unhandled;
    });
  }

  // Opens the landing screen of tour key from a chooser.
  void open(const std::string& key) {
    nav.pushScreen("ToursView");
    fx.driver().settle();
    // Set before the push, because the landing screen takes its tour from the model while it is
    // set up.
    guide::ToursModel::getInstance().selectedTour = key;
    nav.pushScreen("ToursLandingView");
    fx.driver().settle();
  }
  // Throws when the file is already in storage, since copy_file does not overwrite by default.
  void place(const std::string& name) { fs::copy_file(kSiteAudio / name, fx.storageDir / name); }
  std::vector<std::string> requested() {
    std::lock_guard lock(mutex_);
    return requested_;
  }
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex_);
    return ranges_;
  }
  // Answers in place of the site where it returns true (on the server's thread).
  void answerWith(std::function<bool(const httplib::Request&, httplib::Response&)> answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  std::vector<std::string> storageFiles() const {
    std::vector<std::string> out;
    // Databases share the storage folder and are left out. A ".partial" file is listed.
    for (const auto& entry : fs::directory_iterator(fx.storageDir))
      if (entry.path().extension() != ".db") out.push_back(entry.path().filename().string());
    // Directory iteration has no set order, so the names are sorted for comparison.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Looked up on each call, so it follows pushes and pops. A reference kept by a test would not.
  platform::Screen& screen() { return *nav.activeScreen(); }
  std::string status() { return screen().findAs<platform::Label>("downloadStatusLabel")->text(); }
  bool shown(const char* id) { return screen().find(id)->isShownOnScreen(); }

  // Must stay above nav, whose initializer already uses fx.
  support::AppFixture fx;
  // Bound to the navigator of the first application. After fx.restart() it must be looked up
  // again.
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");

 private:
  std::mutex mutex_;
  std::vector<std::string> requested_;
  std::vector<std::string> ranges_;
  std::function<bool(const httplib::Request&, httplib::Response&)> answer_;
};

TEST_F(ToursLandingViewTest, MissingNarrationIsDownloadedInListOrderThenTheTourStarts) {
  // A stop left over from an earlier tour: opening the landing screen has to reset it to 0.
  guide::ToursModel::getInstance().selectedStopID = 3;
  open("treme");
  EXPECT_EQ(screen().title(), "Lantern Quarter Heritage Walk");
  EXPECT_EQ(guide::ToursModel::getInstance().selectedStopID, 0u);
  EXPECT_EQ(screen().currentState(), "prompt");
  EXPECT_TRUE(shown("downloadButton"));
  EXPECT_FALSE(shown("startButton"));
  EXPECT_TRUE(fx.driver().sees("(treme_intro)"));
  EXPECT_TRUE(fx.driver().sees("Lantern Quarter Heritage Walk. 5 stops"));
  EXPECT_EQ(screen().findAs<platform::TextArea>("introText")->height(), 170);

  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  std::vector<std::string> all;
  for (int n = 1; n <= 9; ++n) all.push_back(treme(n));
  // Checked straight after the tap, so the tests count on tap() returning once the whole run has
  // ended.
  EXPECT_EQ(requested(), all);
  EXPECT_EQ(storageFiles(), all);
  for (const auto& name : all) EXPECT_EQ(fs::file_size(fx.storageDir / name), fs::file_size(kSiteAudio / name));
  EXPECT_EQ(status(), "Downloading Audio File: 9 of 9");
  EXPECT_EQ(screen().currentState(), "default");

  ASSERT_TRUE(fx.driver().tap("startButton"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursView", "ToursLandingView", "ToursMapView"));

  // The same tour again in this run, and in a later one: nothing to fetch.
  for (int visit = 0; visit < 2; ++visit) {
    if (visit == 1) fx.restart();
    auto& again = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
    again.pushScreen("ToursView");
    guide::ToursModel::getInstance().selectedTour = "treme";
    again.pushScreen("ToursLandingView");
    fx.driver().settle();
    EXPECT_EQ(again.activeScreen()->currentState(), "default") << visit;
  }
  // Still the nine requests of the first run, so neither visit fetched anything.
  EXPECT_EQ(requested().size(), 9u);
}

TEST_F(ToursLandingViewTest, OnlyMissingFilesAreFetchedAndTheLabelCountsListPositions) {
  for (int n : {1, 2, 3, 5, 9}) place(treme(n));
  open("treme");
  ASSERT_EQ(screen().currentState(), "prompt");
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  EXPECT_THAT(requested(), ElementsAre(treme(4), treme(6), treme(7), treme(8)));
  // Files 4, 6, 7 and 8 were fetched. The last stands at position 8 of the list, so the label ends
  // at 8 of 9, not at 4 of 4.
  EXPECT_EQ(status(), "Downloading Audio File: 8 of 9");
  EXPECT_EQ(screen().currentState(), "default");
  EXPECT_EQ(storageFiles().size(), 9u);
}

TEST_F(ToursLandingViewTest, AllPresentOpensReadyAndCancelFetchesNothing) {
  for (int n = 1; n <= 8; ++n) place("LGBT-6-" + std::to_string(n) + ".mp3");
  open("lgbt");
  EXPECT_EQ(screen().currentState(), "default");
  EXPECT_TRUE(shown("startButton"));
  EXPECT_FALSE(shown("downloadButton"));
  EXPECT_NE(screen().findAs<platform::TextArea>("introText")->height(), 170);

  ASSERT_TRUE(fx.driver().back());
  open("canal");
  ASSERT_EQ(screen().currentState(), "prompt");
  ASSERT_TRUE(fx.driver().tap("cancelButton"));
  // back() left the first chooser on the stack and open() pushed a second. Cancel removes just the
  // landing screen above them.
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursView", "ToursView"));
  EXPECT_THAT(requested(), IsEmpty());
}

// A narration cut off on one landing screen is continued by the next one of
// the same run: the records of the run's partials outlive the screens.
TEST_F(ToursLandingViewTest, ANarrationCutOffOnOneLandingScreenIsContinuedOnTheNext) {
  std::ifstream in(kSiteAudio / treme(1), std::ios::binary);
  const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Must be smaller than the file, or the first answer would not be cut short.
  constexpr std::size_t kHalf = 2000;
  // The first answer of that file promises it whole, sends half and hangs up.
  answerWith([first, served = 0](const httplib::Request& request, httplib::Response& response) mutable {
    if (request.path != "/appsync/toursaudio/" + treme(1)) return false;
    // Both answers carry the same strong tag, which marks the rest as belonging to the version
    // already begun.
    response.set_header("ETag", "\"t1\"");
    if (++served > 1) {
      // The whole body is set even for a range request: httplib cuts out the requested range
      // itself.
      response.set_content(first, "audio/mpeg");
      return true;
    }
    response.set_content_provider(first.size(), "audio/mpeg",
                                  [half = first.substr(0, kHalf)](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The provider is called again at offset 2000 because the
                                    // promised length is not reached. Returning false there makes
                                    // httplib drop the connection.
                                    if (offset > 0) return false;
                                    sink.write(half.data(), half.size());
                                    return true;
                                  });
    return true;
  });
  open("treme");
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  EXPECT_EQ(screen().currentState(), "prompt");
  EXPECT_THAT(storageFiles(), ElementsAre(treme(1) + ".partial"));

  ASSERT_TRUE(fx.driver().back());
  // Pushed directly, not through open(): the chooser is back on top and selectedTour is still
  // "treme".
  nav.pushScreen("ToursLandingView");
  fx.driver().settle();
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  EXPECT_EQ(screen().currentState(), "default");
  // Ten requests: file 1 from its start, file 1 again from byte 2000, then files 2 to 9 whole.
  EXPECT_EQ(ranges(), (std::vector<std::string>{"", "bytes=" + std::to_string(kHalf) + "-", "", "", "", "", "", "", "", ""}));
  std::ifstream kept(fx.storageDir / treme(1), std::ios::binary);
  EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()) == first);
  // Nine also means that no ".partial" file is left beside the finished ones.
  EXPECT_EQ(storageFiles().size(), 9u);
}

// A captive portal answers the first narration with its sign-in page (200,
// text/html): that is no narration, so the run ends in "prompt" with nothing
// under the file's name, and the tour, opened again, still offers the download.
TEST_F(ToursLandingViewTest, APageInPlaceOfANarrationIsADownloadError) {
  fx.serve("/appsync/toursaudio/" + treme(1), "<html><body>Sign in to continue</body></html>", "text/html");
  open("treme");
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  // One request: the run does not go on to file 2 after the error.
  EXPECT_THAT(requested(), ElementsAre(treme(1)));
  EXPECT_THAT(storageFiles(), IsEmpty());
  EXPECT_EQ(screen().currentState(), "prompt");
  EXPECT_TRUE(shown("downloadButton"));

  ASSERT_TRUE(fx.driver().back());
  nav.pushScreen("ToursLandingView");
  fx.driver().settle();
  EXPECT_EQ(screen().currentState(), "prompt");
}

// A site that lacks one narration file: the run stops there, leaves no file
// under its name, offers the download again, and a later run fetches the rest.
class ToursLandingFailureTest : public ToursLandingViewTest {
 protected:
  // Builds a private copy of the site's audio without file 4. It is static because it runs while
  // the base class's argument is being made, before the fixture exists.
  static support::AppOptions withSite(const fs::path& site) {
    fs::remove_all(site);
    // fs::copy creates just the last folder of its target, so "appsync" has to exist first.
    fs::create_directories(site / "appsync");
    fs::copy(kSiteAudio, site / "appsync/toursaudio");
    fs::remove(site / "appsync/toursaudio" / treme(4));
    support::AppOptions options;
    options.siteDir = site;
    return options;
  }
  // The process id keeps test processes running at the same time out of each other's folders, and
  // gives the same path on every call.
  static fs::path site() { return fs::temp_directory_path() / ("tours-site-" + std::to_string(::getpid())); }
  ToursLandingFailureTest() : ToursLandingViewTest(withSite(site())) {}
  ~ToursLandingFailureTest() override { fs::remove_all(site()); }
};

TEST_F(ToursLandingFailureTest, AFailedFileEndsTheRunInPromptWithoutAFile) {
  open("treme");
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  EXPECT_THAT(requested(), ElementsAre(treme(1), treme(2), treme(3), treme(4)));
  EXPECT_THAT(storageFiles(), ElementsAre(treme(1), treme(2), treme(3)));
  EXPECT_EQ(screen().currentState(), "prompt");

  // The served folder is completed while the server runs, so the next run finds file 4.
  fs::copy_file(kSiteAudio / treme(4), site() / "appsync/toursaudio" / treme(4));
  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  // Four requests from the first run and six from the second (files 4 to 9). Index 4 is the second
  // run's first request, so files 1 to 3 were not fetched again.
  EXPECT_EQ(requested().size(), 10u);
  EXPECT_EQ(requested()[4], treme(4));
  EXPECT_EQ(storageFiles().size(), 9u);
  EXPECT_EQ(screen().currentState(), "default");
}

}  // namespace
