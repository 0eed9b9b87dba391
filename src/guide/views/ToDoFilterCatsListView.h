#pragma once
// The check list of one filter category, pushed by the filter screen with the
// data {currentToDoSection, currentFilterCat}. Lists the model's option
// collection named by the category's `id` under "Narrow Results By " and its
// name; a tap flips that option's `selected`, filterButton checks or unchecks
// them all. Whenever the screen is left the category's `selected` becomes
// whether any option is chosen. Back slides it down.
#include <optional>
#include <string>

#include "platform/data/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"

namespace guide {

class LocationModel;

class ToDoFilterCatsListView : public platform::Screen {
 public:
  static inline const std::string CHECK_ALL = "Check All";
  static inline const std::string UNCHECK_ALL = "Uncheck All";

  ToDoFilterCatsListView();
  void created() override;
  void activated() override;
  void removed() override;

  const std::optional<std::string>& titleText() const { return _titleText; }

 private:
  void optionTapped();
  void filterButtonTapped();
  void recordCategorySelection();

  LocationModel* model_ = nullptr;
  platform::RecordPtr currentFilterCat_;
  std::optional<std::string> _titleText;
  platform::RecordList* _listDP = nullptr;
  platform::Label* titleLabel_;
  platform::List* catList_;
  platform::Button* filterButton_;
};

}  // namespace guide
