/*
 * Collects the filters of the current section and reruns its query on Apply. The context text
 * names a view state, which decides what categories are listed and whether the distance controls
 * show. A distance goes straight into the section record and options are chosen on a pushed check
 * list, so Apply passes no filter values and only asks for the filtered query.
 */
#include "guide/views/ToDoFilterView.h"

#include <optional>

#include "guide/models/LocationModel.h"
#include "guide/renderers/FilterCategoryItemRenderer.h"
#include "guide/skins/BitmapViewSkin.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/ScreenTransition.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ToDoFilterView)

using platform::ScreenTransition;

namespace {

// Pairs a section name with the model method that loads it, so applyFilters() can find the query
// by lookup.
struct SectionQuery {
  const char* name;
  void (LocationModel::*query)(bool filtered, bool nearMe);
};

// Names must equal the section record's name exactly. For a section that is not in this table
// Apply reloads nothing and just closes the screen.
constexpr SectionQuery kQueries[] = {
    {"dining", &LocationModel::getRestaurants},   {"accommodations", &LocationModel::getAccommodations},
    {"nightlife", &LocationModel::getNightlife},  {"attractions", &LocationModel::getAttractions},
    {"shopping", &LocationModel::getShopping},    {"tours", &LocationModel::getTours},
};

platform::ScreenTransitionPtr slideDown() {
  return ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Down);
}

}  // namespace

ToDoFilterView::ToDoFilterView() : model_(LocationModel::getInstance()) {
  setTitle("Filters");
  setSkin(std::make_unique<BitmapViewSkin>());

  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen(slideDown());
  }));

  catsList_ = &add<platform::List>("catsList");
  catsList_->setItemRenderer([] {
    auto renderer = std::make_unique<FilterCategoryItemRenderer>();
    renderer->setSelectedImage(selectedImage);
    renderer->setUnselectedImage(unselectedImage);
    return renderer;
  });
  hold(catsList_->addEventListener(platform::List::CHANGE, [this](const platform::Event&) { categoryTapped(); }));

  distanceSlider_ = &add<platform::Slider>("distanceSlider", 0, 5, 5);
  // Whole steps matter because a position is an index into the model's distances, not a number of
  // miles.
  distanceSlider_->setSnapInterval(1);
  distanceSlider_->setDataTipFormatFunction([this](double position) { return distanceDataTipHandler(position); });
  hold(distanceSlider_->addEventListener(platform::Slider::CHANGE,
                                         [this](const platform::Event&) { distanceChanged(); }));
  distanceLabel_ = &add<platform::Label>("distanceLabel", "Distance from Current Location");

  applyFiltersButton_ = &add<platform::Button>("applyFiltersButton", "Apply");
  hold(applyFiltersButton_->onClick([this] { applyFilters(); }));

  // This state has no categories, which is why setFiltered() has to allow for a null data
  // provider.
  addCategoryState("default", nullptr, true);
  addCategoryState("dining", &model_.diningFilterCats, true);
  addCategoryState("accommodations", &model_.accommodationsFilterCats, true);
  addCategoryState("nightlife", &model_.nightlifeFilterCats, true);
  addCategoryState("attractions", &model_.attractionFilterCats, true);
  addCategoryState("shopping", &model_.shoppingFilterCats, true);
  addCategoryState("tours", &model_.toursFilterCats, false);
}

// Registers what happens on entering the state; the controls change when setCurrentState() runs
// it. cats is captured as a pointer, so the list must outlive the screen, and the records show
// their present flags each time.
void ToDoFilterView::addCategoryState(const std::string& name, platform::RecordList* cats, bool distance) {
  addState(name, [this, cats, distance] {
    catsList_->setDataProvider(cats);
    distanceSlider_->setVisible(distance);
    distanceLabel_->setVisible(distance);
  });
}

// The order matters: entering the state installs the list that setFiltered() goes through at the
// end, and the slider is placed before its value is compared there. Without a text context nothing
// is touched.
void ToDoFilterView::activated() {
  if (!context().isText()) return;
  setCurrentState(context().asText());
  _currentToDoSection = model_.getCurrentToDoSection();
  if (_currentToDoSection) {
    setTitle(_currentToDoSection->get("displayName").toText() + " Filters");
    auto current = _currentToDoSection->get("currentDistance").toNumber();
    const auto& steps = model_.distances.items();
    // Turns the stored miles back into a position by exact comparison: if the steps were 1, 2 and
    // 5, a stored 5 would put the slider at 2. With no stored distance, or one that equals no
    // step, the slider stays where it is.
    for (std::size_t i = 0; current && i < steps.size(); ++i)
      if (steps[i] == *current) distanceSlider_->setValue(static_cast<double>(i));
  }
  setFiltered();
}

void ToDoFilterView::setFiltered() {
  // The last position counts as no distance limit: with a maximum of 5, position 4 filters and 5
  // does not. One selected category is enough to make the result true even there.
  _isFiltered = distanceSlider_->value() < distanceSlider_->maximum();
  if (platform::RecordList* cats = catsList_->dataProvider())
    for (const platform::RecordPtr& cat : *cats)
      if (cat->get("selected").asBool()) _isFiltered = true;
}

std::string ToDoFilterView::distanceText(double miles) {
  // Just the exact value 1 takes the singular; 0.5 and 2 both get "miles".
  return platform::Value(miles).toText() + (miles == 1 ? " mile" : " miles");
}

std::string ToDoFilterView::distanceDataTipHandler(double position) const {
  // Negative positions become 0 before the unsigned cast, and fractions are cut off: -1 gives
  // index 0 and 2.7 gives 2. An index past the last distance yields an empty text.
  auto index = static_cast<std::size_t>(position < 0 ? 0 : position);
  if (index >= model_.distances.size()) return {};
  return distanceText(model_.distances[index]);
}

void ToDoFilterView::distanceChanged() {
  auto index = static_cast<std::size_t>(distanceSlider_->value());
  if (index >= model_.distances.size()) return;
  double d = model_.distances[index];
  // Stored as soon as the slider moves and not on Apply; activated() reads the same key to place
  // the slider.
  if (_currentToDoSection) _currentToDoSection->set("currentDistance", d);
  distanceLabel_->setText("Distance from Current Location: " + distanceText(d));
  setFiltered();
}

void ToDoFilterView::categoryTapped() {
  platform::RecordPtr cat = catsList_->selectedItem();
  if (!cat || !navigator()) return;
  // A missing section is passed as an empty value. The category goes along as the record itself,
  // because the pushed screen writes its selected flag into it.
  auto data = platform::Record::make({{"currentToDoSection", _currentToDoSection ? platform::Value(_currentToDoSection)
                                                                                 : platform::Value()},
                                      {"currentFilterCat", cat}});
  navigator()->pushScreen("ToDoFilterCatsListView", platform::Value(std::move(data)), {},
                          ScreenTransition::slide(ScreenTransition::Mode::Cover, ScreenTransition::Direction::Up));
}

// Always reloads: with nothing chosen the filtered query is the unfiltered one,
// so clearing every filter brings the whole category back.
void ToDoFilterView::applyFilters() {
  // Asked from the model again, since _currentToDoSection is still null if the screen was
  // activated without a text context.
  if (platform::RecordPtr section = model_.getCurrentToDoSection()) {
    const std::string& name = section->get("name").asText();
    // The names in the table differ, so at most one query runs, with filtered true and nearMe
    // false.
    for (const SectionQuery& q : kQueries)
      if (name == q.name) (model_.*q.query)(true, false);
  }
  if (navigator()) navigator()->popScreen(slideDown());
}

}  // namespace guide
