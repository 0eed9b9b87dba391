#pragma once
// The walking-tour chooser: five tour buttons with their pictures. Choosing one
// stores its key as the tours model's selectedTour and pushes ToursLandingView.
// tremeButton and riverButton are enabled once the model has sent "ready" (at
// once when it had already sent it); a tour the tours file lacks keeps its
// button disabled.
#include <array>

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace guide {

class ToursView : public platform::Screen {
 public:
  ToursView();
  void created() override;

 private:
  void enableReadyTours();

  std::array<platform::Button*, 5> buttons_{};
};

}  // namespace guide
