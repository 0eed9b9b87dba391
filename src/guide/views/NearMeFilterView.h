#pragma once
// The Near Me category choice, pushed over the Near Me map. Lists the model's
// nearMeFilters; a chosen row becomes the one selected option and enables
// showResultsButton (enabled on arrival when an earlier choice stands). Show
// results makes that category nearMeCategory and current, asks the model for
// its near-me listings and slides the screen down.
#include "platform/data/BindableList.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Screen.h"

namespace guide {

class LocationModel;

class NearMeFilterView : public platform::Screen {
 public:
  NearMeFilterView();
  void created() override;
  void activated() override;

  bool buttonEnabled() const { return _buttonEnabled; }

 private:
  void setButtonEnabled(bool enabled);
  void choiceMade();
  void showResults();

  LocationModel* model_ = nullptr;
  platform::List* catsList_;
  platform::RecordList* _catsListDP = nullptr;  // the model's nearMeFilters, from the first activation
  platform::Button* showResultsButton_;
  bool _buttonEnabled = false;
};

}  // namespace guide
