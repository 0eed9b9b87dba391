// The tour stop screen in the sample app, on the manual clock: the stop's
// labels and steps, the narration player (play, pause, the slider, the end),
// and the zoom pane.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "guide/models/ToursModel.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextArea.h"
#include "support/AppFixture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Drives the stop screen in the running sample app and checks what shows and sounds after taps,
// slides and waits. A test sets the tour and stop index in the shared ToursModel and then pushes
// the screens, because the stop screen takes its stop from the model. Playback is checked from two
// sides: the slider's whole seconds, and the number of sounds playing on the fixture's audio
// device. The manual clock makes positions such as 1500 ms exact.
const fs::path kSiteAudio = fs::path(VELMORA_SOURCE_DIR) / "data/sample-site/appsync/toursaudio";

// The helpers look up the active screen when they are called, so they follow a push or a pop.
class ToursDetailViewTest : public ::testing::Test {
 protected:
  // Puts the five narrations in storage before a screen opens, since a stop whose file is missing
  // offers no play. A test that wants one missing removes it before calling open().
  ToursDetailViewTest() {
    for (int n = 1; n <= 5; ++n) {
      auto name = "0236Treme_0" + std::to_string(n) + ".mp3";
      fs::copy_file(kSiteAudio / name, fx.storageDir / name);
    }
  }

  // Opens the stop screen of stop index `stop` of the Lantern Quarter walk, over a route map.
  void open(std::uint32_t stop) {
    auto& model = guide::ToursModel::getInstance();
    model.selectedTour = "treme";
    model.selectedStopID = stop;
    nav.pushScreen("ToursMapView");
    fx.driver().settle();
    // Set again once the map has settled, so the stop screen starts at `stop` whatever happened to
    // the shared model meanwhile.
    model.selectedStopID = stop;
    nav.pushScreen("ToursDetailView");
    fx.driver().settle();
  }
  platform::Screen& screen() { return *nav.activeScreen(); }
  template <typename T = platform::Component>
  T& get(const char* id) { return *screen().findAs<T>(id); }
  std::string text(const char* id) { return get<platform::Label>(id).text(); }
  bool shown(const char* id) { return get(id).isShownOnScreen(); }
  bool canTap(const char* id) { return get(id).canInteract(); }
  double seconds() { return get<platform::Slider>("playHeadSlider").value(); }
  // Length in milliseconds, the unit wait() takes. n counts files from 1 while open() counts stops
  // from 0, so stop index 2 plays file 3.
  std::int64_t lengthOf(int n) {
    return platform::AudioPlayer::measure(fx.storageDir / ("0236Treme_0" + std::to_string(n) + ".mp3"));
  }
  std::size_t playing() { return fx.device.audio().playingCount(); }
  bool tap(const char* id) { return static_cast<bool>(fx.driver().tap(id)); }
  bool wait(std::int64_t ms) { return static_cast<bool>(fx.driver().wait(ms)); }

  support::AppFixture fx;
  // Initialised from fx, so it must stay declared after it.
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
};

TEST_F(ToursDetailViewTest, StopLabelsAndStepsThroughTheTour) {
  open(2);
  EXPECT_EQ(screen().title(), "Bell Foundry Yard");
  EXPECT_EQ(text("stopLabel"), "Bell Foundry Yard");
  EXPECT_EQ(text("numberLabel"), "3 of 5 Stops");
  EXPECT_TRUE(fx.driver().sees("Stop 3. The Bell Foundry Yard was built"));
  EXPECT_EQ(get<platform::List>("imageList").rowCount(), 2u);
  EXPECT_TRUE(fx.driver().sees("(treme_stop3_thumb)"));
  EXPECT_TRUE(canTap("prevButton"));
  EXPECT_TRUE(canTap("nextButton"));

  ASSERT_TRUE(tap("nextButton"));
  ASSERT_TRUE(tap("nextButton"));
  EXPECT_EQ(guide::ToursModel::getInstance().selectedStopID, 4u);
  EXPECT_EQ(text("numberLabel"), "5 of 5 Stops");
  EXPECT_EQ(screen().title(), "Ferry Steps");
  EXPECT_FALSE(canTap("nextButton"));
  EXPECT_TRUE(canTap("prevButton"));
  // The slider counts whole seconds: the integer division drops the remainder, so 4900 ms would
  // give a maximum of 4.
  EXPECT_EQ(get<platform::Slider>("playHeadSlider").maximum(), static_cast<double>(lengthOf(5) / 1000));

  // Four steps back from index 4 reach 0. The stack checked below shows that stepping changes the
  // stop inside one screen and pushes no new one.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(tap("prevButton"));
  EXPECT_EQ(text("numberLabel"), "1 of 5 Stops");
  EXPECT_FALSE(canTap("prevButton"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursMapView", "ToursDetailView"));
}

TEST_F(ToursDetailViewTest, PlayPauseAndResumeOnTheClock) {
  open(2);  // "0236Treme_03.mp3"
  EXPECT_TRUE(shown("resumeButton"));
  EXPECT_FALSE(shown("pauseButton"));
  EXPECT_EQ(seconds(), 0);

  ASSERT_TRUE(tap("resumeButton"));
  EXPECT_FALSE(shown("resumeButton"));
  EXPECT_TRUE(shown("pauseButton"));
  ASSERT_TRUE(wait(1500));
  EXPECT_EQ(seconds(), 1);
  ASSERT_TRUE(tap("pauseButton"));
  EXPECT_EQ(playing(), 0u);
  ASSERT_TRUE(wait(2000));
  EXPECT_EQ(seconds(), 1) << "the slider stays where the narration stopped";

  ASSERT_TRUE(tap("resumeButton"));  // from 1500 ms, where it stopped
  ASSERT_TRUE(wait(600));
  // 1500 + 600 = 2100 ms shows 2. Had play gone on from the slider's second, 1000 + 600 would
  // still show 1.
  EXPECT_EQ(seconds(), 2);
  ASSERT_TRUE(tap("pauseButton"));

  // Paused inside the first second: the slider still shows 0, so play starts over.
  ASSERT_TRUE(fx.driver().slide("playHeadSlider", 0));
  // Releasing the slider at 0 has already started playback, so this wait brings it to 500 ms.
  ASSERT_TRUE(wait(500));
  ASSERT_TRUE(tap("pauseButton"));
  ASSERT_TRUE(tap("resumeButton"));
  ASSERT_TRUE(wait(600));
  // A fresh start stands at 600 ms here and shows 0; going on from 500 ms would have reached 1100
  // and shown 1.
  EXPECT_EQ(seconds(), 0);
}

TEST_F(ToursDetailViewTest, TheEndResetsTheSliderAndTheNextPlayStartsOver) {
  open(0);
  const auto length = lengthOf(1);
  ASSERT_TRUE(tap("resumeButton"));
  // Three milliseconds short of the end, inside the 5 ms margin in which a resume starts again
  // from zero.
  ASSERT_TRUE(wait(length - 3));
  ASSERT_TRUE(tap("pauseButton"));
  ASSERT_GT(seconds(), 0);
  ASSERT_TRUE(tap("resumeButton"));  // within 5 ms of the end: from the start
  ASSERT_TRUE(wait(1100));
  EXPECT_EQ(seconds(), 1);
  EXPECT_TRUE(shown("pauseButton"));

  // Playback stands at 1100 ms, so waiting a full length more carries it past the end, and the
  // screen returns to its paused look without a tap.
  ASSERT_TRUE(wait(length));
  EXPECT_EQ(seconds(), 0);
  EXPECT_TRUE(shown("resumeButton"));
  EXPECT_FALSE(shown("pauseButton"));
  EXPECT_EQ(playing(), 0u);
  ASSERT_TRUE(tap("resumeButton"));
  ASSERT_TRUE(wait(1100));
  EXPECT_EQ(seconds(), 1);
}

TEST_F(ToursDetailViewTest, ReleasingTheSliderPlaysFromItsSecond) {
  open(1);
  ASSERT_TRUE(fx.driver().slide("playHeadSlider", 1));  // while paused
  EXPECT_TRUE(shown("pauseButton"));
  ASSERT_TRUE(wait(100));
  EXPECT_EQ(seconds(), 1);
  ASSERT_TRUE(wait(1000));
  EXPECT_EQ(seconds(), 2);
  EXPECT_EQ(playing(), 1u) << "the press stopped the old playback; the release began one";
}

TEST_F(ToursDetailViewTest, NextStopsTheNarrationOnceTheNextHasLoadedAndBackLeavesItPlaying) {
  open(0);
  ASSERT_TRUE(tap("resumeButton"));
  ASSERT_TRUE(wait(1200));
  ASSERT_TRUE(tap("nextButton"));
  EXPECT_EQ(text("numberLabel"), "2 of 5 Stops");
  // Stop 2 has its own narration in storage, and loading that is what silenced stop 1.
  EXPECT_EQ(playing(), 0u);
  EXPECT_EQ(seconds(), 0);
  EXPECT_TRUE(shown("resumeButton"));
  EXPECT_FALSE(shown("pauseButton"));

  ASSERT_TRUE(tap("resumeButton"));
  ASSERT_TRUE(tap("backButton"));
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursMapView"));
  ASSERT_TRUE(wait(500));
  EXPECT_EQ(playing(), 1u) << "the narration goes on over the map";
  EXPECT_EQ(guide::ToursModel::getInstance().selectedStopID, 1u);
}

// Stepping does not stop the sound: only a loaded narration does, so a stop
// without one leaves the previous narration playing and offers no play.
TEST_F(ToursDetailViewTest, AMissingNarrationOffersNoPlayAndLeavesThePreviousOnePlaying) {
  fs::remove(fx.storageDir / "0236Treme_02.mp3");
  open(0);
  ASSERT_TRUE(tap("resumeButton"));
  ASSERT_TRUE(tap("nextButton"));
  EXPECT_EQ(text("numberLabel"), "2 of 5 Stops");
  EXPECT_FALSE(shown("resumeButton"));
  EXPECT_FALSE(canTap("playHeadSlider"));
  ASSERT_TRUE(wait(1100));
  EXPECT_EQ(playing(), 1u);
  EXPECT_EQ(seconds(), 1) << "the slider still follows the running narration";
  // Pause still acts on stop 1's sound. Afterwards play stays hidden, because this stop has no
  // narration to resume.
  ASSERT_TRUE(tap("pauseButton"));
  EXPECT_EQ(playing(), 0u);
  EXPECT_FALSE(shown("resumeButton"));
}

TEST_F(ToursDetailViewTest, ThumbnailsOpenTheZoomPaneAndBackClosesIt) {
  open(0);
  ASSERT_TRUE(fx.driver().row(2, "imageList"));
  EXPECT_EQ(screen().currentState(), "zoom");
  EXPECT_EQ(get<platform::Image>("zoomImage").source(), "assets/treme/treme_stop1_detail_full.png");
  EXPECT_EQ(get<platform::TextArea>("zoomTextArea").text(), "A detail of the fountain square: carved & painted.");
  EXPECT_TRUE(fx.driver().sees("Back"));
  EXPECT_FALSE(shown("stopLabel"));

  // The same button closes the pane while it is open and otherwise leaves the screen, so the stack
  // stays as it was.
  ASSERT_TRUE(tap("backButton"));
  EXPECT_EQ(screen().currentState(), "default");
  EXPECT_EQ(get<platform::Button>("backButton").label(), "Map");
  EXPECT_THAT(nav.stackClassNames(), ElementsAre("HomeView", "ToursMapView", "ToursDetailView"));

  ASSERT_TRUE(fx.driver().row(2, "imageList"));
  EXPECT_EQ(screen().currentState(), "default") << "the thumbnail still selected does not open again";
  // Opening depends on a change of selection: row 1 differs from row 2, which is still selected.
  ASSERT_TRUE(fx.driver().row(1, "imageList"));
  EXPECT_EQ(screen().currentState(), "zoom");
  EXPECT_EQ(get<platform::Image>("zoomImage").source(), "assets/treme/treme_stop1_full.png");
}

TEST_F(ToursDetailViewTest, ThumbnailsStandInOneRowAndThePanesSitOneScreenApartFromTheFirstSetUp) {
  open(0);
  EXPECT_TRUE(fx.driver().sees("  [5] (treme_stop1_thumb)  [6] (treme_stop1_detail_thumb)\n"));
  const double width = screen().width();
  EXPECT_EQ(width, 320);
  EXPECT_EQ(get("defaultView").x(), 0);
  EXPECT_EQ(get("zoomView").x(), width) << "out of view to one side";

  ASSERT_TRUE(fx.driver().row(1, "imageList"));
  EXPECT_EQ(get("defaultView").x(), -width);
  EXPECT_EQ(get("zoomView").x(), 0);

  ASSERT_TRUE(tap("backButton"));
  // Widened while the zoom pane is closed, so that pane has to move from 320 to 400 to stay out of
  // view.
  fx.app().find("svn")->setWidth(400);
  fx.driver().settle();
  EXPECT_EQ(get("zoomView").x(), 400) << "the panes follow a new width";
  EXPECT_EQ(get("imageList").width(), 400);
}

TEST_F(ToursDetailViewTest, PanAndPinchMoveAndScaleTheZoomPictureAndLaterPicturesKeepThem) {
  open(0);
  auto& d = fx.driver();
  EXPECT_EQ(d.run("pan zoomImage 1 1").error, "there is no zoomImage on the screen") << "the zoom pane is out of view";
  ASSERT_TRUE(d.row(1, "imageList"));
  for (const char* gesture : {"pan zoomImage 10 -4", "pan zoomImage 2 1", "pinch zoomImage 1.5 2"}) ASSERT_TRUE(d.run(gesture)) << gesture;
  EXPECT_TRUE(d.sees("  (treme_stop1_full) at 12,-3 scale 1.5x2\n"));

  ASSERT_TRUE(tap("backButton"));
  ASSERT_TRUE(d.row(2, "imageList"));
  EXPECT_TRUE(d.sees("(treme_stop1_detail_full) at 12,-3 scale 1.5x2"));
  ASSERT_TRUE(tap("backButton"));
  ASSERT_TRUE(tap("nextButton"));
  ASSERT_TRUE(d.row(1, "imageList"));
  EXPECT_TRUE(d.sees("(treme_stop2_full) at 12,-3 scale 1.5x2")) << "the next stop's picture too";
  ASSERT_TRUE(d.run("pinch zoomImage 2 0.25"));
  EXPECT_TRUE(d.sees("(treme_stop2_full) at 12,-3 scale 3x0.5")) << "a second pinch multiplies the first";

  ASSERT_TRUE(tap("backButton"));
  ASSERT_TRUE(tap("backButton"));
  nav.pushScreen("ToursDetailView");
  ASSERT_TRUE(d.row(1, "imageList"));
  EXPECT_TRUE(d.sees("  (treme_stop2_full)\n")) << "a new stop screen starts fresh";
}

}  // namespace
