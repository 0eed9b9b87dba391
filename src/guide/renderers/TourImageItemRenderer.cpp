/*
 * Joins the folder and the record's `thumb` without adding a slash; with no record or an empty
 * `thumb`, the source is emptied.
 */
#include "guide/renderers/TourImageItemRenderer.h"

namespace guide {

TourImageItemRenderer::TourImageItemRenderer(const std::string& folder) : folder_(folder) {
  image_ = &add<platform::Image>("thumbImage");
}

void TourImageItemRenderer::setData(platform::RecordPtr data) {
  RowRenderer::setData(data);
  std::string thumb = data ? data->get("thumb").toText() : "";
  image_->setSource(thumb.empty() ? "" : folder_ + thumb);
}

}  // namespace guide
