/*
 * Fills the model's navigation list, shows it and turns taps into folding or a change of view. The
 * row's record decides which: a truthy parent folds its children, otherwise a text listView is
 * announced as a ViewEvent. A row with neither does nothing.
 */
#include "guide/views/SlideNav.h"

#include "guide/events/ViewEvent.h"
#include "guide/models/LocationModel.h"
#include "guide/renderers/SlideNavListItemRenderer.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(SlideNav)

SlideNav::SlideNav() {
  header().setVisible(false);
  slideNavList_ = &add<platform::List>("slideNavList");
  slideNavList_->setItemRenderer([] { return std::make_unique<SlideNavListItemRenderer>(); });
  // CHANGE would miss a second tap on the selected row, and that tap is what folds the children
  // back.
  hold(slideNavList_->addEventListener(platform::List::CLICK,
                                       [this](const platform::Event&) { slideNavList_clickHandler(); }));
}

void SlideNav::created() {
  auto& model = LocationModel::getInstance();
  for (const auto& section : model.appSections) model.navListDP.add(section);
  slideNavList_->setDataProvider(&model.navListDP);
}

void SlideNav::slideNavList_clickHandler() {
  auto row = slideNavList_->selectedItem();
  if (!row) return;
  if (row->get("parent").truthy()) {
    handleSubItems(row);
  } else if (row->get("listView").isText()) {
    dispatchEvent(ViewEvent(ViewEvent::CHANGE_VIEW, row, true, true));
  }
}

void SlideNav::handleSubItems(const platform::RecordPtr& parentRow) {
  const auto& rows = LocationModel::getInstance().navListDP;
  const auto& name = parentRow->get("name");
  // Without this test a missing name could match the missing parentName of ordinary rows and
  // toggle those.
  if (!name.isText()) return;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->get("parentName") != name) continue;
    // The cast gives null both for a row without a renderer and for one of another type; such rows
    // are skipped.
    if (auto* renderer = dynamic_cast<SlideNavListItemRenderer*>(slideNavList_->rendererFor(i)))
      renderer->toggleFolded();
  }
}

}  // namespace guide
