#pragma once
// One thumbnail of a tour stop's picture list: the TourImageRecord's `thumb`
// picture from the folder the owning screen names (read at each record set).
#include <string>

#include "platform/data/Record.h"
#include "platform/ui/Image.h"
#include "platform/ui/RowRenderer.h"

namespace guide {

class TourImageItemRenderer : public platform::RowRenderer {
 public:
  // folder: the screen's picture folder ("assets/<tour>/"); it must outlive the renderer.
  explicit TourImageItemRenderer(const std::string& folder);

  void setData(platform::RecordPtr data) override;

 private:
  const std::string& folder_;
  platform::Image* image_;
};

}  // namespace guide
