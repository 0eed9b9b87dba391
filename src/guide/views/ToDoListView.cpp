/*
 * Builds the widgets once in the constructor, then ties them to a category in activated(), which
 * subscribes to the results event, makes the category current, starts its query if needed and
 * points the list at the model's collection. From then on an arriving answer just switches between
 * the two states. The subscription runs from activation to removed().
 */
#include "guide/views/ToDoListView.h"

#include "guide/events/LocationsReceivedEvent.h"
#include "guide/renderers/ToDoListItemRenderer.h"
#include "guide/skins/BitmapViewSkin.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenTransition.h"

namespace guide {

using platform::ScreenTransition;

ToDoListView::ToDoListView() {
  setTitle("ToDoListView");
  setSkin(std::make_unique<BitmapViewSkin>());

  auto& filterButton = header().right().add<platform::Button>("filterButton", "Filter");
  hold(filterButton.onClick([this] { pushFilterView(); }));

  list_ = &add<platform::List>("list");
  list_->setItemRenderer([] { return std::make_unique<ToDoListItemRenderer>(); });
  list_->setDataProvider(dp_);
  hold(list_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { rowTapped(); }));

  auto& emptyResultsGroup = add<platform::Group>("emptyResultsGroup");
  emptyResultsGroup.add<platform::Label>("emptyResultsLabel", "No listings match your choices.");
  emptyResultsGroup.add<platform::Image>("fleurDeLis", "assets/fleurDeLis.png");

  addState("default");
  addState("noResults");
  list_->includeIn({"default"});
  emptyResultsGroup.includeIn({"noResults"});
}

// Delegates first, so the widgets exist; the category is merely stored here and takes effect in
// activated(), which returns at once without one.
ToDoListView::ToDoListView(const Category& category) : ToDoListView() { category_ = category; }

void ToDoListView::activated() {
  if (!category_) return;
  LocationModel& model = LocationModel::getInstance();
  if (!received_)
    received_ = model.addEventListener(LocationsReceivedEvent::RECEIVED,
                                       [this](const platform::Event&) { showResultsState(); });

  // The category is current before its query starts: the query's distance cut reads it.
  model.setCurrentToDoSection(category_->name);
  firstVisit_ = false;
  for (auto& section : model.toDoSections) {
    if (section->get("name").asText() != category_->name || section->get("preFiltered").asBool()) continue;
    // The flag sits in the model's section record, not in this screen, so a new screen for the
    // same category does not query again.
    section->set("preFiltered", true);
    (model.*category_->query)(false, false);
    firstVisit_ = true;
  }

  dp_ = &(model.*category_->collection);
  list_->setDataProvider(dp_);
  context_ = category_->name;
  setTitle(std::string(category_->title));
  // An answer received before this activation raises no event now, so the state is taken from the
  // collection directly.
  if (model.hasAnswered(category_->name)) showResultsState();

  // Comes last because pushFilterView() passes context_, which still reads "default" before the
  // first activation has set it.
  if (firstVisit_) pushFilterView();
}

void ToDoListView::removed() { received_.reset(); }

void ToDoListView::pushFilterView() {
  if (!navigator()) return;
  navigator()->pushScreen("ToDoFilterView", {}, platform::Value(context_),
                          ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Up));
}

void ToDoListView::showResultsState() { setCurrentState(dp_->empty() ? "noResults" : "default"); }

void ToDoListView::rowTapped() {
  platform::RecordPtr listing = list_->selectedItem();
  if (!listing || !navigator()) return;
  LocationModel& model = LocationModel::getInstance();
  model.selectedEventObject = nullptr;
  model.selectedLocationObject = std::move(listing);
  navigator()->pushScreen("LocationDetailView");
}

}  // namespace guide
