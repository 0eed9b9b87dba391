#pragma once
// The screen of the tours model's current stop: its title, "i of n Stops", its
// text, its thumbnails (a tap opens the zoom pane with the large picture and
// caption) and its narration, `audio` + ".mp3" from storage, with play, pause
// and a position slider in seconds. Previous and next move the model's current
// stop and set the screen up again. A playback goes on after the screen is left
// or the stop changes; it ends when it reaches its end or when any stop screen
// stops all sound (pause, a slider drag, a newly loaded narration).
// The thumbnails are tiles that wrap at the screen's width; the panes are
// placed from that width, taken at set-up and again whenever it changes. A pan
// moves the zoom picture and a pinch multiplies its scale, within the bounds
// a picture keeps (Image); neither is undone while the screen lives, so every
// picture it opens keeps them.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/data/BindableList.h"
#include "platform/media/AudioChannel.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextArea.h"

namespace guide {

class ToursDetailView : public platform::Screen {
 public:
  ToursDetailView();
  void created() override;

  bool readyToPlay() const { return readyToPlay_; }
  bool playing() const { return playing_; }
  const std::string& pictureFolder() const { return pictureFolder_; }

 private:
  void setUp();
  void step(int by);
  void loaded();
  void play();
  void playFrom(std::int64_t offsetMs);
  void pause();
  void finished();
  void stopFollowing();
  void takeWidth();
  void placePanes();
  void openZoom();
  void setReadyToPlay(bool ready);
  void setPlaying(bool playing);
  void showPlayer();

  std::string pictureFolder_;
  platform::RecordList pictures_;
  std::uint32_t stopCount_ = 0;
  double paneWidth_ = 0;
  bool readyToPlay_ = false;
  bool playing_ = false;

  std::unique_ptr<platform::AudioPlayer> sound_;
  platform::Subscription soundLoaded_;
  std::shared_ptr<platform::AudioChannel> channel_;
  platform::Subscription channelFinished_;
  platform::Subscription following_;

  platform::Button* backButton_;
  platform::Group* defaultView_;
  platform::Group* zoomView_;
  platform::Label* stopLabel_;
  platform::Label* numberLabel_;
  platform::Button* prevButton_;
  platform::Button* nextButton_;
  platform::TextArea* introText_;
  platform::Button* resumeButton_;
  platform::Button* pauseButton_;
  platform::Slider* playHeadSlider_;
  platform::List* imageList_;
  platform::Image* zoomImage_;
  platform::TextArea* zoomTextArea_;
};

}  // namespace guide
