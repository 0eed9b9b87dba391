/*
 * Draws a filter category row labelled by its `name` field.
 */
#include "guide/renderers/FilterCategoryItemRenderer.h"

namespace guide {

FilterCategoryItemRenderer::FilterCategoryItemRenderer() { useGroupedListStyle("name"); }

}  // namespace guide
