/*
 * Runs one web page inside a pane whose life follows the screen's callbacks. The constructor
 * builds the header buttons before any pane exists, so their handlers test webView_ first;
 * created() then takes the title from the stored custom fields, activated() makes the pane and
 * starts the load, and removed() takes it down. Size and position come from viewPort(), which is
 * applied at creation and again when the menu closes.
 */
#include "guide/views/FeaturedView.h"

#include "guide/models/LocationModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(FeaturedView)

namespace {

// Both conditions must hold for the taller offset: 320 dpi at width 1080 gives 180, while 320 dpi
// at exactly 720 gives 90.
double topOffset(const LocationModel& model) { return model.nativeDPI == 320 && model.appWidth > 720 ? 180 : 90; }

}  // namespace

FeaturedView::FeaturedView() {
  setTitle("FeaturedView");
  auto& menu = header().left().add<platform::Button>("listButton", "Menu");
  hold(menu.onClick([this] { listButton_clickHandler(); }));
  browserBackButton_ = &header().right().add<platform::Button>("browserBackButton", "Back");
  browserForwardButton_ = &header().right().add<platform::Button>("browserForwardButton", "Forward");
  browserBackButton_->setVisible(false);
  browserForwardButton_->setVisible(false);
  hold(browserBackButton_->onClick([this] {
    if (webView_) webView_->historyBack();
  }));
  hold(browserForwardButton_->onClick([this] {
    if (webView_) webView_->historyForward();
  }));
}

FeaturedView::~FeaturedView() = default;

void FeaturedView::created() {
  const auto& fields = LocationModel::getInstance().homeCustomFields;
  if (!fields.isRecord()) return;
  if (auto* title = fields.asRecord()->find("featured_title"); title && !title->isNull()) setTitle(title->toText());
}

void FeaturedView::activated() {
  // A later activation keeps the existing pane, and with it the page and history; without an
  // application there is no stage to attach to.
  if (webView_ || !application()) return;
  webView_ = std::make_unique<platform::WebPane>();
  webView_->setStage(&application()->stage());
  webView_->setViewPort(viewPort());
  webView_->setRequestOptions(LocationModel::getInstance().settings().pageRequest());
  // Listening starts before loadURL, so the first load's own location change is the one
  // locationChanged() swallows.
  locationChange_ = webView_->addEventListener(platform::LocationChangeEvent::LOCATION_CHANGE,
                                               [this](const platform::Event&) { locationChanged(); });
  webView_->loadURL(LocationModel::getInstance().settings().webSite + PAGE_PATH);
}

void FeaturedView::removed() {
  // The subscription goes before the pane it listens to.
  locationChange_.reset();
  webView_.reset();
}

platform::Rect FeaturedView::viewPort() const {
  const auto& model = LocationModel::getInstance();
  double top = topOffset(model);
  double stageHeight = application() ? application()->stage().stageHeight() : 0;
  return {0, top, static_cast<double>(model.appWidth), stageHeight - top};
}

void FeaturedView::locationChanged() {
  // The first change is the opening page itself; from the second on there is somewhere to go back
  // to, so the browser buttons appear.
  if (!_pageLoaded) {
    _pageLoaded = true;
    return;
  }
  browserBackButton_->setVisible(true);
  browserForwardButton_->setVisible(true);
}

void FeaturedView::listButton_clickHandler() {
  auto* app = application();
  if (!app) return;
  // In a state other than these two the tap changes nothing.
  if (app->currentState() == "default") {
    app->setCurrentState("menu");
    if (webView_) webView_->setViewPort({});
  } else if (app->currentState() == "menu") {
    app->setCurrentState("default");
    if (webView_) webView_->setViewPort(viewPort());
  }
}

}  // namespace guide
