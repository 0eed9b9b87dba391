/*
 * Builds the tour chooser from one table and keeps its buttons in step with the tours model. The
 * constructor makes a button per table row. Once the screen is created, buttons whose tour the
 * model lacks are switched off, and the rows that wait for "ready" are settled either at once or
 * when that event arrives.
 */
#include "guide/views/ToursView.h"

#include <string>

#include "guide/events/ToursReadyEvent.h"
#include "guide/models/ToursModel.h"
#include "guide/skins/BitmapViewSkin.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToursView)

namespace {

struct TourButton {
  const char* id;
  const char* key;
  const char* label;
  const char* picture;
  bool waitsForReady;  // disabled until the model's "ready"
};

// Row i describes buttons_[i] in every loop below, so this table needs at least as many rows as
// buttons_ has slots.
constexpr TourButton kTours[] = {
    {"tremeButton", "treme", "Lantern Quarter Heritage Walk", "assets/tour_thumb_vantrasse.jpg", true},
    {"riverButton", "riverfront", "Ferrowharf Riverfront Stroll", "assets/tour_thumb_quillon.jpg", true},
    {"canalButton", "canal", "Along the Old Tow Canal", "assets/tour_thumb_dask.jpg", false},
    {"lgbtButton", "lgbt", "Rainbow Row Stories", "assets/tour_thumb_harrowby.jpg", false},
    {"cityparkButton", "citypark", "Orvane Park Oaks and Follies", "assets/tour_thumb_calloway.jpg", false},
};

}  // namespace

ToursView::ToursView() {
  setTitle("Tours");
  setSkin(std::make_unique<BitmapViewSkin>());
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const TourButton& tour = kTours[i];
    auto& button = add<platform::Button>(tour.id, tour.label, tour.picture);
    button.setEnabled(!tour.waitsForReady);
    // The selection is stored before the push, so the landing screen can already read it. Without
    // a navigator only the selection changes.
    hold(button.onClick([this, key = std::string(tour.key)] {
      ToursModel::getInstance().selectedTour = key;
      if (navigator()) navigator()->pushScreen("ToursLandingView");
    }));
    buttons_[i] = &button;
  }
  add<platform::Image>("shadowImage", "assets/tour_shadow.png");
}

void ToursView::created() {
  ToursModel& model = ToursModel::getInstance();
  // This pass only disables: a waiting row whose tour exists stays off, as the constructor left
  // it, until enableReadyTours().
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (!model.tourObject(kTours[i].key)) buttons_[i]->setEnabled(false);
  if (model.readySent()) enableReadyTours();
  else hold(model.addEventListener(ToursReadyEvent::READY, [this](const platform::Event&) { enableReadyTours(); }));
}

void ToursView::enableReadyTours() {
  ToursModel& model = ToursModel::getInstance();
  // The tour is looked up afresh, so a waiting button that created() switched off comes on if the
  // model has its tour by now.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (kTours[i].waitsForReady) buttons_[i]->setEnabled(model.tourObject(kTours[i].key) != nullptr);
}

}  // namespace guide
