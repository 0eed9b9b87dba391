/*
 * Fixes the row's label key and look once, at construction.
 */
#include "guide/renderers/NearMeFilterItemRenderer.h"

namespace guide {

NearMeFilterItemRenderer::NearMeFilterItemRenderer() { useGroupedListStyle("labelField"); }

}  // namespace guide
