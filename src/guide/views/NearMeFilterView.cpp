/*
 * Lets one of the model's nearMeFilters be chosen and turns it into a near-me query. The choice is
 * kept as the selected flag in the model's own records, which is why activated() can restore the
 * button from it. choiceMade() moves the flag; showResults() reads it back, starts the query and
 * pops. created() has to run before activated(), which uses model_.
 */
#include "guide/views/NearMeFilterView.h"

#include <algorithm>

#include "guide/models/LocationModel.h"
#include "guide/renderers/NearMeFilterItemRenderer.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenTransition.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(NearMeFilterView)

using platform::RecordPtr;
using platform::ScreenTransition;

NearMeFilterView::NearMeFilterView() {
  setTitle("Near Me Filters");
  catsList_ = &add<platform::List>("catsList");
  catsList_->setItemRenderer([] { return std::make_unique<NearMeFilterItemRenderer>(); });
  hold(catsList_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { choiceMade(); }));
  showResultsButton_ = &add<platform::Button>("showResultsButton", "Show Results");
  hold(showResultsButton_->onClick([this] { showResults(); }));
  setButtonEnabled(false);
}

void NearMeFilterView::created() { model_ = &LocationModel::getInstance(); }

void NearMeFilterView::activated() {
  _catsListDP = &model_->nearMeFilters;
  catsList_->setDataProvider(_catsListDP);
  if (std::any_of(_catsListDP->begin(), _catsListDP->end(),
                  [](const RecordPtr& option) { return option->get("selected").asBool(); }))
    setButtonEnabled(true);
}

void NearMeFilterView::setButtonEnabled(bool enabled) {
  _buttonEnabled = enabled;
  showResultsButton_->setEnabled(enabled);
}

void NearMeFilterView::choiceMade() {
  if (!_catsListDP) return;
  const int chosen = catsList_->selectedIndex();
  if (chosen >= 0) {
    // One pass sets the tapped row and clears the others, so at most one option stays selected:
    // with three options and row 1 chosen, the flags become false, true, false.
    for (std::size_t i = 0; i < _catsListDP->size(); ++i)
      (*_catsListDP)[i]->set("selected", static_cast<int>(i) == chosen);
    setButtonEnabled(true);
  }
  _catsListDP->refresh();
}

void NearMeFilterView::showResults() {
  if (!_catsListDP) return;
  auto& options = *_catsListDP;
  auto it = std::find_if(options.begin(), options.end(),
                         [](const RecordPtr& option) { return option->get("selected").asBool(); });
  if (it == options.end()) return;
  const std::string category = (*it)->get("id").toText();
  // Stored before the query is made, because NearMeView::received() picks the collection to draw
  // by nearMeCategory.
  model_->nearMeCategory = category;
  model_->setCurrentToDoSection(category);
  model_->getNearMeLocations(category);
  if (navigator())
    navigator()->popScreen(ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Down));
}

}  // namespace guide
