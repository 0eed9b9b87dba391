#pragma once
// The deals of one listing, given as the screen's data (a list of DealRecords,
// in feed order), one row ("myIR") each: title, the listing's address,
// details, disclaimer, date line, and call, book and share buttons. A row's
// share button shares the model's selectedLocationObject, the listing whose
// detail screen opened this one. Tapping a row itself does nothing.
#include "platform/data/BindableList.h"
#include "platform/ui/Screen.h"

namespace platform {
class List;
}  // namespace platform

namespace guide {

class LocationDealsView : public platform::Screen {
 public:
  LocationDealsView();
  void created() override;

  const platform::RecordList& deals() const { return _deals; }

 private:
  platform::RecordList _deals;
  platform::List* list_;
};

}  // namespace guide
