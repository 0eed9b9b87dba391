/*
 * Builds the stop screen once in the constructor, then fills it from the tours model in setUp(),
 * which runs at creation and again after a step to another stop. Sound follows one path: the load
 * ends in loaded(), which unlocks the controls, play() and the slider both start it through
 * playFrom(), and pause() or finished() ends it. While it runs, a frame callback copies the
 * channel's position to the slider. The flags readyToPlay_ and playing_ decide which player
 * controls show, and the current view state decides where the two panes stand.
 */
#include "guide/views/ToursDetailView.h"

#include "guide/models/ToursModel.h"
#include "guide/renderers/TourImageItemRenderer.h"
#include "platform/Env.h"
#include "platform/ui/Effect.h"
#include "platform/ui/GestureEvent.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToursDetailView)

namespace {

constexpr std::int64_t kPaneSlideMs = 300;
// A position this close to the end counts as the end, so play() starts over: in a narration of
// 90000 ms, 89995 or later restarts at 0.
constexpr std::int64_t kEndMarginMs = 5;

}  // namespace

ToursDetailView::ToursDetailView() {
  backButton_ = &header().left().add<platform::Button>("backButton", "Map");
  hold(backButton_->onClick([this] {
    if (currentState() == "zoom") setCurrentState("default");
    else if (navigator()) navigator()->popScreen();
  }));

  defaultView_ = &add<platform::Group>("defaultView");
  stopLabel_ = &defaultView_->add<platform::Label>("stopLabel");
  stopLabel_->setStyle("fontWeight", "bold");
  auto& stepper = defaultView_->add<platform::Group>("stepper", platform::Group::Layout::Horizontal);
  prevButton_ = &stepper.add<platform::Button>("prevButton", "Previous");
  hold(prevButton_->onClick([this] { step(-1); }));
  numberLabel_ = &stepper.add<platform::Label>("numberLabel");
  nextButton_ = &stepper.add<platform::Button>("nextButton", "Next");
  hold(nextButton_->onClick([this] { step(1); }));
  introText_ = &defaultView_->add<platform::TextArea>("introText");
  introText_->setEditable(false);

  auto& player = defaultView_->add<platform::Group>("player", platform::Group::Layout::Horizontal);
  resumeButton_ = &player.add<platform::Button>("resumeButton", "Play");
  hold(resumeButton_->onClick([this] { play(); }));
  pauseButton_ = &player.add<platform::Button>("pauseButton", "Pause");
  hold(pauseButton_->onClick([this] { pause(); }));
  playHeadSlider_ = &player.add<platform::Slider>("playHeadSlider", 0, 0, 0);
  hold(playHeadSlider_->addEventListener(platform::Slider::THUMB_PRESS, [this](const platform::Event&) {
    // Without stopFollowing() the frame callback would keep writing the channel's position over
    // the thumb being dragged. playing_ is left alone, so the visible button does not change
    // during the drag.
    platform::AudioPlayer::stopAll();
    stopFollowing();
  }));
  hold(playHeadSlider_->addEventListener(platform::Slider::THUMB_RELEASE, [this](const platform::Event&) {
    // The slider counts whole seconds and the player milliseconds, so a release at 42 asks for
    // 42000. A release while paused starts the sound too.
    playFrom(static_cast<std::int64_t>(playHeadSlider_->value()) * 1000);
  }));

  imageList_ = &defaultView_->add<platform::List>("imageList");
  imageList_->setLayout(platform::List::Layout::Tile);
  // The factory reads pictureFolder_ each time it makes a renderer, so setUp() must set the folder
  // before it replaces the pictures.
  imageList_->setItemRenderer([this] { return std::make_unique<TourImageItemRenderer>(pictureFolder_); });
  imageList_->setDataProvider(&pictures_);
  hold(imageList_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { openZoom(); }));

  zoomView_ = &add<platform::Group>("zoomView");
  zoomImage_ = &zoomView_->add<platform::Image>("zoomImage");
  // What the gestures do to the picture stays for every picture this screen opens.
  using platform::GestureEvent;
  hold(zoomImage_->addEventListener(GestureEvent::PAN, platform::typed<GestureEvent>([this](const GestureEvent& e) {
    zoomImage_->moveBy(e.offsetX, e.offsetY);
  })));
  hold(zoomImage_->addEventListener(GestureEvent::PINCH, platform::typed<GestureEvent>([this](const GestureEvent& e) {
    zoomImage_->scaleBy(e.scaleX, e.scaleY);
  })));
  zoomTextArea_ = &zoomView_->add<platform::TextArea>("zoomTextArea");
  zoomTextArea_->setEditable(false);
  zoomView_->add<platform::Label>("zoomAttributionLabel");

  defaultView_->includeIn({"default"});
  zoomView_->includeIn({"zoom"});
  addState("default", [this] { placePanes(); });
  addState("zoom", [this] { placePanes(); });
  addTransition({"*", "*", {std::make_shared<platform::Effect>("move", kPaneSlideMs, this)}});
  hold(addEventListener(RESIZE, [this](const platform::Event&) { takeWidth(); }));
  setReadyToPlay(false);
  setPlaying(false);
}

void ToursDetailView::created() { setUp(); }

// An index outside the tour gives a null stop: title, text and pictures come out empty, no sound
// is loaded and the player stays locked.
void ToursDetailView::setUp() {
  takeWidth();
  setReadyToPlay(false);
  ToursModel& model = ToursModel::getInstance();
  pictureFolder_ = "assets/" + model.selectedTour.value_or("") + "/";
  auto stops = model.selectedTourStops();
  stopCount_ = static_cast<std::uint32_t>(stops.size());
  platform::RecordPtr stop = model.selectedStopID < stops.size() ? stops[model.selectedStopID] : nullptr;
  prevButton_->setEnabled(model.selectedStopID > 0);
  // The count is tested first because stopCount_ - 1 would wrap to the largest unsigned value for
  // an empty tour. With 9 stops, Next goes off at index 8.
  nextButton_->setEnabled(stopCount_ > 0 && model.selectedStopID < stopCount_ - 1);

  std::vector<platform::RecordPtr> images;
  if (stop)
    if (const auto& list = stop->get("images").asList())
      for (const auto& image : *list)
        if (image.isRecord()) images.push_back(image.asRecord());
  pictures_.replaceAll(std::move(images));

  setTitle(stop ? stop->get("title").toText() : "");
  introText_->setHtmlText(stop ? stop->get("text").toText() : "");
  stopLabel_->setText(title());
  zoomTextArea_->setHtmlText("");
  numberLabel_->setText(std::to_string(model.selectedStopID + 1) + " of " + std::to_string(stopCount_) + " Stops");

  sound_ = std::make_unique<platform::AudioPlayer>();
  // Listening starts before load(), so the completion cannot be missed however soon it comes.
  soundLoaded_ = sound_->addEventListener(platform::AudioPlayer::COMPLETE, [this](const platform::Event&) { loaded(); });
  if (stop) sound_->load(stop->get("audio").toText() + ".mp3");
}

// The range is not checked here; it rests on setUp() having disabled Previous at index 0 and Next
// at the last stop. The sum is signed so that -1 works on the unsigned index.
void ToursDetailView::step(int by) {
  ToursModel& model = ToursModel::getInstance();
  model.selectedStopID = static_cast<std::uint32_t>(static_cast<std::int64_t>(model.selectedStopID) + by);
  setUp();
  setCurrentState("default");
}

// pause() comes first so that a playback left from an earlier stop ends and no longer moves the
// slider. The length is cut to whole seconds: 90500 ms gives a maximum of 90.
void ToursDetailView::loaded() {
  pause();
  playHeadSlider_->setMaximum(static_cast<double>(sound_->lengthMs() / 1000));
  playHeadSlider_->setValue(0);
  setReadyToPlay(true);
}

// Resumes where the last channel stands, but a slider at 0 overrides it. That is how a newly
// loaded stop begins at its start although channel_ still holds the earlier channel. As the slider
// drops fractions, a pause at 700 ms also starts over, while one at 12340 ms resumes there.
void ToursDetailView::play() {
  std::int64_t position = channel_ ? channel_->position() : 0;
  if (position >= sound_->lengthMs() - kEndMarginMs || playHeadSlider_->value() == 0) playFrom(0);
  else playFrom(position);
}

void ToursDetailView::playFrom(std::int64_t offsetMs) {
  auto channel = sound_ ? sound_->play(offsetMs) : nullptr;
  // When no channel is returned, nothing has started, and the flags, the slider and the earlier
  // channel stay as they were.
  if (!channel) return;
  setPlaying(true);
  // Set before the frame callback is installed, since that callback reads channel_. Replacing
  // channelFinished_ next means the earlier channel's end no longer reaches finished().
  channel_ = std::move(channel);
  channelFinished_ =
      channel_->addEventListener(platform::AudioChannel::SOUND_COMPLETE, [this](const platform::Event&) { finished(); });
  following_ = platform::Env::current().loop().onFrame([this] {
    playHeadSlider_->setValue(static_cast<double>(channel_->position() / 1000));
  });
}

void ToursDetailView::pause() {
  setPlaying(false);
  platform::AudioPlayer::stopAll();
  stopFollowing();
}

// The slider at 0 makes the next play() begin at the start; dropping the frame callback keeps the
// ended channel's position from moving the thumb back.
void ToursDetailView::finished() {
  channelFinished_.reset();
  playHeadSlider_->setValue(0);
  setPlaying(false);
  platform::AudioPlayer::stopAll();
  stopFollowing();
}

void ToursDetailView::stopFollowing() { following_.reset(); }

void ToursDetailView::takeWidth() {
  paneWidth_ = width();
  // The thumbnails wrap at the screen's width.
  if (paneWidth_ > 0) imageList_->setWidth(paneWidth_);
  placePanes();
}

// Serves both states by reading the current one. At a width of 320, "default" puts the panes at 0
// and 320, and "zoom" puts them at -320 and 0.
void ToursDetailView::placePanes() {
  const bool zoom = currentState() == "zoom";
  backButton_->setLabel(zoom ? "Back" : "Map");
  defaultView_->setX(zoom ? -paneWidth_ : 0);
  zoomView_->setX(zoom ? 0 : paneWidth_);
}

// Source and caption are set before the state changes, so the pane has them when it slides in.
void ToursDetailView::openZoom() {
  platform::RecordPtr item = imageList_->selectedItem();
  if (!item) return;
  zoomImage_->setSource(pictureFolder_ + item->get("fullsize").toText());
  zoomTextArea_->setHtmlText(item->get("caption").toText());
  setCurrentState("zoom");
}

void ToursDetailView::setReadyToPlay(bool ready) {
  readyToPlay_ = ready;
  showPlayer();
}

void ToursDetailView::setPlaying(bool playing) {
  playing_ = playing;
  showPlayer();
}

// Playing without being ready is a real case: after a step during playback, Pause stays visible
// for the old sound while the slider is locked until the new narration loads.
void ToursDetailView::showPlayer() {
  resumeButton_->setVisible(readyToPlay_ && !playing_);
  pauseButton_->setVisible(playing_);
  playHeadSlider_->setEnabled(readyToPlay_);
}

}  // namespace guide
