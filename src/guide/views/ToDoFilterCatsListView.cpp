#include "guide/views/ToDoFilterCatsListView.h"

#include <algorithm>

#include "guide/models/LocationModel.h"
#include "guide/renderers/FilterOptionItemRenderer.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenTransition.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToDoFilterCatsListView)

using platform::ScreenTransition;

ToDoFilterCatsListView::ToDoFilterCatsListView() {
  setTitle("Filters");

  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    // Written before the pop, so the screen below finds the new flag when it becomes active;
    // removed() covers the other ways out and writes the same result again.
    recordCategorySelection();
    if (navigator())
      navigator()->popScreen(
          ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Down));
  }));
  filterButton_ = &header().right().add<platform::Button>("filterButton", CHECK_ALL);
  hold(filterButton_->onClick([this] { filterButtonTapped(); }));

  titleLabel_ = &add<platform::Label>("titleLabel");
  catList_ = &add<platform::List>("catList");
  catList_->setItemRenderer([] { return std::make_unique<FilterOptionItemRenderer>(); });
  hold(catList_->addEventListener(platform::List::CLICK, [this](const platform::Event&) { optionTapped(); }));
}

void ToDoFilterCatsListView::created() { model_ = &LocationModel::getInstance(); }

void ToDoFilterCatsListView::activated() {
  const platform::RecordPtr& data = this->data().asRecord();
  if (!data) return;
  currentFilterCat_ = data->get("currentFilterCat").asRecord();
  if (!currentFilterCat_) return;
  _titleText = "Narrow Results By " + currentFilterCat_->get("name").toText();
  titleLabel_->setText(*_titleText);
  if (platform::RecordList* options = model_->optionList(currentFilterCat_->get("id").toText())) {
    _listDP = options;
    catList_->setDataProvider(_listDP);
    _listDP->refresh();
  }
}

void ToDoFilterCatsListView::removed() { recordCategorySelection(); }

void ToDoFilterCatsListView::optionTapped() {
  // A negative caret is turned away before the cast below, where -1 would become a huge index.
  if (!_listDP || catList_->caretIndex() < 0) return;
  platform::RecordPtr option = catList_->itemAt(static_cast<std::size_t>(catList_->caretIndex()));
  if (!option) return;
  option->set("selected", !option->get("selected").asBool());
  _listDP->refresh();
}

void ToDoFilterCatsListView::filterButtonTapped() {
  // The label doubles as the state and names the next action: "Check All" selects the options and
  // turns into "Uncheck All". Single taps on options do not change it.
  const bool check = filterButton_->label() == CHECK_ALL;
  filterButton_->setLabel(check ? UNCHECK_ALL : CHECK_ALL);
  if (!_listDP) return;
  for (const platform::RecordPtr& option : *_listDP) option->set("selected", check);
  _listDP->refresh();
}

void ToDoFilterCatsListView::recordCategorySelection() {
  if (!currentFilterCat_) return;
  // Without a list this is false; with option flags false, true, false it is true.
  bool any = _listDP && std::any_of(_listDP->begin(), _listDP->end(),
                                    [](const platform::RecordPtr& o) { return o->get("selected").asBool(); });
  currentFilterCat_->set("selected", any);
}

}  // namespace guide
