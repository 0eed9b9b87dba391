/*
 * Builds the two-pane application and drives it. Construction assembles the panes, the two states
 * and the animated transitions between them, then subscribes to the start-up events. Once the
 * content is created, push registration starts and both panes are listened to for view changes;
 * once the application is complete, the device metrics go to the model and set the split screen's
 * size and scale. A view change replaces the content pane's screen, and a cross-faded one also
 * schedules the return to the default state.
 */
#include "guide/Trevalo.h"

#include <optional>

#include "guide/models/LocationModel.h"
#include "platform/Env.h"
#include "platform/ui/Effect.h"
#include "platform/ui/Screen.h"

namespace guide {

PLATFORM_REGISTER_APPLICATION(Trevalo)

namespace {

constexpr int AUTHORED_DPI = 160;
constexpr std::int64_t RESIZE_MS = 200;

// The split screen's height for a screen of height/width ratio r; none for a
// ratio of exactly 1.7 or 1.71.
std::optional<double> svnHeightFor(double r) {
  // A 480 x 800 screen has r = 1.67 and gets 455, 750 x 1280 has 1.707 and gets 521, 640 x 1136
  // has 1.775 and gets 543. The caller's r = 0 for an unknown width also lands here.
  if (r < 1.7) return 455;
  if (r > 1.7 && r < 1.71) return 521;
  if (r > 1.71) return 543;
  return std::nullopt;
}

}  // namespace

Trevalo::Trevalo() {
  setApplicationDPI(AUTHORED_DPI);

  auto left = std::make_unique<platform::ScreenNavigator>("leftNav", "SlideNav");
  auto right = std::make_unique<platform::ScreenNavigator>("rightNav", "HomeView");
  right->setDefaultLeftContent(std::make_unique<platform::Button>("listButton", "Menu"));
  // The pane owns the button; this plain pointer stays good when the pane moves into the split
  // screen, since only the owning pointers move.
  listButton_ = static_cast<platform::Button*>(right->defaultLeftContent());
  // Must come before the states and effects below, because leftNav() and rightNav() go through
  // svn_.
  svn_ = &add<platform::SplitScreen>("svn", std::move(left), std::move(right));
  hold(listButton_->onClick([this] { listButton_clickHandler(); }));

  addState("default", [this] {
    leftNav().setWidth(0);
    rightNav().setX(0);
  });
  addState("menu", [this] {
    leftNav().setWidth(MENU_WIDTH);
    rightNav().setX(MENU_WIDTH);
  });
  // One effect per direction, so that each end handler knows whether the menu has just opened
  // (resize1) or closed (resize2).
  auto resize1 = std::make_shared<platform::Effect>("resize", RESIZE_MS, &leftNav());
  auto resize2 = std::make_shared<platform::Effect>("resize", RESIZE_MS, &leftNav());
  hold(resize1->addEventListener(platform::Effect::EFFECT_END,
                                 [this](const platform::Event&) { resize1_effectEndHandler(); }));
  hold(resize2->addEventListener(platform::Effect::EFFECT_END,
                                 [this](const platform::Event&) { resize2_effectEndHandler(); }));
  addTransition({"default", "menu", {resize1}});
  addTransition({"menu", "default", {resize2}});

  hold(addEventListener(APPLICATION_COMPLETE,
                        [this](const platform::Event&) { application1_applicationCompleteHandler(); }));
  hold(addEventListener(CREATION_COMPLETE, [this](const platform::Event&) { completeHandler(); }));
}

// The screens go first, while the stage that their web panes sit on still exists.
Trevalo::~Trevalo() { removeChild(*svn_).reset(); }

void Trevalo::completeHandler() {
  appWidth = width();
  // The report goes to the content server of the guide this app runs on.
  pushNotifications_ =
      std::make_unique<TestPushNotifications>(platform::Env::current(), LocationModel::getInstance().settings());
  auto handler = platform::typed<ViewEvent>([this](const ViewEvent& event) { leftNav_changeViewHandler(event); });
  hold(leftNav().addEventListener(ViewEvent::CHANGE_VIEW, handler));
  hold(rightNav().addEventListener(ViewEvent::CHANGE_VIEW, handler));
  letsGetStarted();
}

void Trevalo::letsGetStarted() { LocationModel::getInstance(); }

void Trevalo::application1_applicationCompleteHandler() {
  auto& model = LocationModel::getInstance();
  const auto& metrics = platform::Env::current().device().metrics();
  model.nativeDPI = runtimeDPI();
  model.appWidth = metrics.fullWidth;
  double fullWidth = metrics.fullWidth;
  // A width of zero gives the ratio 0 instead of a division by zero.
  double r = metrics.fullWidth > 0 ? metrics.fullHeight / fullWidth : 0;
  auto height = svnHeightFor(r);
  // The content is laid out 320 units wide and scaled evenly to fill the width: 480 pixels give a
  // scale of 1.5. Without a height from the table, the height stays as it was.
  if (model.nativeDPI == 160) {
    svn_->setWidth(320);
    if (height) svn_->setHeight(*height);
    svn_->setScaleX(fullWidth / 320);
    svn_->setScaleY(fullWidth / 320);
  } else if (model.nativeDPI == 320 && model.appWidth > 720) {
    // Here the scale is relative to 640: 768 pixels give 1.2. Other densities and widths keep
    // their size and scale.
    if (height) svn_->setHeight(*height);
    svn_->setScaleX(fullWidth / 640);
    svn_->setScaleY(fullWidth / 640);
  }
  model.appHeight = static_cast<int>(this->height());
}

void Trevalo::leftNav_changeViewHandler(const ViewEvent& event) {
  xFadeTrans_->setDuration(CROSS_FADE_MS);
  if (!event.section) return;
  const auto& listView = event.section->get("listView");
  if (!listView.isText() || listView.asText().empty()) return;
  if (event.crossFade) {
    rightNav().replaceScreen(listView.asText(), {}, {}, xFadeTrans_);
    // Drops the timers that are no longer pending, so the list does not grow with each cross-fade;
    // pending ones are kept.
    std::erase_if(defaultStateTimers_, [](const platform::Timer& t) { return !t.pending(); });
    defaultStateTimers_.push_back(
        platform::Env::current().loop().after(CROSS_FADE_MS, [this] { switchToDefaultState(); }));
  } else {
    rightNav().replaceScreen(listView.asText());
  }
  const auto& toDoList = event.section->get("toDoList");
  if (toDoList.isText()) LocationModel::getInstance().setCurrentToDoSection(toDoList.asText());
}

void Trevalo::switchToDefaultState() { setCurrentState("default"); }

// Any state other than "default" leads back to "default".
void Trevalo::listButton_clickHandler() { setCurrentState(currentState() == "default" ? "menu" : "default"); }

void Trevalo::resize1_effectEndHandler() { setRightHeaderButtonsVisible(false); }

void Trevalo::resize2_effectEndHandler() { setRightHeaderButtonsVisible(true); }

void Trevalo::setRightHeaderButtonsVisible(bool visible) {
  auto* screen = rightNav().activeScreen();
  if (!screen) return;
  for (auto& control : screen->header().right().children()) control->setVisible(visible);
}

}  // namespace guide
