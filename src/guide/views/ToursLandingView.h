#pragma once
// The landing screen of the chosen tour: its picture, its introduction, and the
// start button that pushes ToursMapView. Set-up resets the model's current stop
// to the first and counts the tour's narration files in storage; when any is
// missing it opens in "prompt" (download or cancel). The download run ("download")
// fetches the missing files one after another, in list order, then returns to
// "default". A failed transfer ends the run in "prompt", so it can be tried again.
#include <cstddef>
#include <string>
#include <vector>

#include "guide/net/Downloader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextArea.h"

namespace guide {

class ToursLandingView : public platform::Screen {
 public:
  static inline const std::string AUDIO_PATH = "/appsync/toursaudio/";

  ToursLandingView();
  void created() override;

  const std::vector<std::string>& audioNames() const { return names_; }

 private:
  void startDownloads();
  void visitNext();

  Downloader downloader_;
  std::vector<std::string> names_;
  std::size_t k_ = 0;
  platform::Image* tourImage_;
  platform::TextArea* introText_;
  platform::Label* downloadStatusLabel_;
  platform::Subscription completed_;
  platform::Subscription failed_;
};

}  // namespace guide
