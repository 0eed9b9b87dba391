#pragma once
// The filter screen of one listing category, pushed by the category's list
// with the category's name as context (its view state) after making that
// category current. Shows the category's filter categories (tapping one pushes
// ToDoFilterCatsListView with {currentToDoSection, currentFilterCat}) and a
// distance slider over the model's distances (positions 0 to 5; 10 miles means
// no limit; hidden for tours). Every choice is written to the model at once.
// Apply reloads the current category through its filtered query and slides
// the screen down; Back only slides it down.
#include <string>

#include "platform/data/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"

namespace guide {

class LocationModel;

class ToDoFilterView : public platform::Screen {
 public:
  static inline const std::string selectedImage = "assets/icons/filterArrowOn.png";
  static inline const std::string unselectedImage = "assets/icons/filterArrow.png";

  ToDoFilterView();
  void activated() override;

  // Some filter is set: an option category is selected or the distance is below its maximum.
  bool isFiltered() const { return _isFiltered; }
  const platform::RecordPtr& currentToDoSection() const { return _currentToDoSection; }

  // "0.25 miles", "1 mile": a distance step with its unit word.
  static std::string distanceText(double miles);
  // The data tip of the slider at a position.
  std::string distanceDataTipHandler(double position) const;

 private:
  void addCategoryState(const std::string& name, platform::RecordList* cats, bool distance);
  void setFiltered();
  void distanceChanged();
  void categoryTapped();
  void applyFilters();

  LocationModel& model_;
  platform::RecordPtr _currentToDoSection;
  bool _isFiltered = false;
  platform::List* catsList_;
  platform::Slider* distanceSlider_;
  platform::Label* distanceLabel_;
  platform::Button* applyFiltersButton_;
};

}  // namespace guide
