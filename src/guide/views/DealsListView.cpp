/*
 * Shows the model's deals and, on a tap, stores the chosen deal and its matching listing in the
 * model before pushing the single-deal screen. That order matters, because DealSingleView reads
 * both selections once, in created().
 */
#include "guide/views/DealsListView.h"

#include "guide/models/LocationModel.h"
#include "guide/renderers/ToDoListItemRenderer.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(DealsListView)

DealsListView::DealsListView() {
  setTitle("Deals");
  list_ = &add<platform::List>("list");
  list_->setItemRenderer([] { return std::make_unique<ToDoListItemRenderer>(); });
  list_->setDataProvider(&LocationModel::getInstance().deals);
  hold(list_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { rowTapped(); }));
}

void DealsListView::rowTapped() {
  platform::RecordPtr deal = list_->selectedItem();
  // A change that leaves no row selected is ignored and keeps the model's selection.
  if (!deal || !navigator()) return;
  LocationModel& model = LocationModel::getInstance();
  model.selectedDealObject = deal;
  // A deal whose listing is not open has none, never the previous deal's.
  model.selectedDealLocationObject = nullptr;
  // An optional: without the check below, a deal and a listing that both lack a number would
  // compare equal. If several listings match, the last one wins.
  const auto dealLocation = deal->get("LocationID").toNumber();
  for (const auto& listing : model.allLocations)
    if (dealLocation && listing->get("LocationID").toNumber() == dealLocation) model.selectedDealLocationObject = listing;
  navigator()->pushScreen("DealSingleView");
}

}  // namespace guide
