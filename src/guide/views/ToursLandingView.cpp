/*
 * Shows the chosen tour's introduction and makes sure its narration files are in storage before
 * offering the start button. created() collects the file names and picks the prompt if some are
 * missing. startDownloads() then subscribes to the downloader and calls visitNext(), which
 * requests one file at a time; each completion advances k_ and calls it again until the list is
 * used up. The two subscriptions last only as long as a run.
 */
#include "guide/views/ToursLandingView.h"

#include "guide/models/LocationModel.h"
#include "guide/models/ToursModel.h"
#include "guide/net/DownloadEvent.h"
#include "guide/skins/BitmapViewSkin.h"
#include "platform/Env.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToursLandingView)

ToursLandingView::ToursLandingView()
    : downloader_(LocationModel::getInstance().settings().narrationRequest(), ToursModel::getInstance().narrationPartials(),
                  platform::AudioPlayer::hasMpegFrames) {
  setSkin(std::make_unique<BitmapViewSkin>());
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));

  tourImage_ = &add<platform::Image>("tourImage");

  auto& prompt = add<platform::Group>("promptGroup");
  prompt.add<platform::Label>("promptLabel", "This tour's narration is not on this device yet.");
  auto& buttons = prompt.add<platform::Group>("promptButtons", platform::Group::Layout::Horizontal);
  auto& download = buttons.add<platform::Button>("downloadButton", "Download");
  hold(download.onClick([this] { startDownloads(); }));
  auto& cancel = buttons.add<platform::Button>("cancelButton", "Cancel");
  hold(cancel.onClick([this] {
    setCurrentState("default");
    if (navigator()) navigator()->popScreen();
  }));
  prompt.includeIn({"prompt"});

  downloadStatusLabel_ = &add<platform::Label>("downloadStatusLabel");
  downloadStatusLabel_->includeIn({"download"});

  introText_ = &add<platform::TextArea>("introText");
  introText_->setEditable(false);

  auto& start = add<platform::Button>("startButton", "Start Tour");
  hold(start.onClick([this] {
    if (navigator()) navigator()->pushScreen("ToursMapView");
  }));
  start.includeIn({"default"});

  addState("default");
  addState("prompt");
  addState("download");
}

// The stop index is reset even when no tour is found; in that case names_ stays empty and nothing
// is prompted.
void ToursLandingView::created() {
  ToursModel& model = ToursModel::getInstance();
  platform::RecordPtr tour = model.getSelectedTourObject();
  setTitle(tour ? tour->get("title").toText() : "");
  model.selectedStopID = 0;
  if (!tour) return;
  tourImage_->setSource("assets/" + tour->get("intro_image").toText());
  introText_->setHtmlText(tour->get("intro_text").toText());
  if (model.selectedTour == "treme") introText_->setHeight(170);

  names_.clear();
  if (auto audio = model.audioFilesOf(*model.selectedTour))
    if (const auto& list = audio->get("audio").asList())
      for (const auto& name : *list) names_.push_back(name.toText());
  auto& files = platform::Env::current().files();
  std::size_t present = 0;
  // Each file found adds 1, so 8 present out of 9 names leads to the prompt. A tour without audio
  // names compares 0 with 0 and does not prompt.
  for (const auto& name : names_) present += files.existsInStorage(name);
  if (present < names_.size()) setCurrentState("prompt");
}

// Starting again from index 0 is cheap after a failed run, because visitNext() skips the files
// already stored.
void ToursLandingView::startDownloads() {
  setCurrentState("download");
  k_ = 0;
  completed_ = downloader_.addEventListener(DownloadEvent::DOWNLOAD_COMPLETE, [this](const platform::Event&) {
    // Advancing here, not relying on the storage check alone, keeps a file that is reported
    // complete but not found in storage from being requested over and over.
    ++k_;
    visitNext();
  });
  failed_ = downloader_.addEventListener(DownloadEvent::DOWNLOAD_ERROR, [this](const platform::Event&) {
    completed_.reset();
    failed_.reset();
    setCurrentState("prompt");
  });
  visitNext();
}

// Moves k_ to the next missing file, or ends the run when there is none. With the first two of 9
// files stored, k_ stops at 2 and the label reads "3 of 9", so the count covers stored files too.
void ToursLandingView::visitNext() {
  auto& files = platform::Env::current().files();
  while (k_ < names_.size() && files.existsInStorage(names_[k_])) ++k_;
  if (k_ == names_.size()) {
    completed_.reset();
    failed_.reset();
    setCurrentState("default");
    return;
  }
  const std::string base = LocationModel::getInstance().settings().syncServer + AUDIO_PATH;
  // The name ends the address and is also passed by itself; it is the same name the storage checks
  // look for.
  downloader_.download(base + names_[k_], names_[k_]);
  downloadStatusLabel_->setText("Downloading Audio File: " + std::to_string(k_ + 1) + " of " +
                                std::to_string(names_.size()));
}

}  // namespace guide
