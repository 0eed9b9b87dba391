/*
 * Builds a small component tree once and, at each layout pass, sizes it and repaints from the host
 * list's styles, scroll position and row count. The background goes into the skin's own graphics
 * and the dots into those of the page indicator, so each part clears and redraws separately. The
 * border thickness, 0 or 1, is worked out once per pass and handed to both drawing steps, which
 * keeps the fill, the viewport and the page size in agreement.
 */
#include "guide/skins/PagedListSkin.h"

#include <cmath>

#include "guide/skins/PagedListScrollerSkin.h"
#include "platform/ui/Application.h"
#include "platform/ui/List.h"

namespace guide {

namespace {

// Sets a component's place and size, leaving it valid when nothing changed.
void place(platform::Component& c, double x, double y, double w, double h) {
  c.setX(x);
  c.setY(y);
  // This runs inside a layout pass, so the size is set only when it differs from the explicit one;
  // the position is set every time.
  if (c.explicitWidth() != w) c.setWidth(w);
  if (c.explicitHeight() != h) c.setHeight(h);
}

std::uint32_t colorStyle(const platform::Component& c, const char* name, std::uint32_t fallback) {
  return static_cast<std::uint32_t>(c.getStyle(name).toInteger().value_or(fallback));
}

double alphaStyle(const platform::Component& c, const char* name) {
  return c.getStyle(name).toNumber().value_or(1);
}

}  // namespace

// The scroller's skin is moved into the scroller, so its pointer is taken first. The indicator is
// added after the scroller so that it lies above it.
PagedListSkin::PagedListSkin() {
  scroller_ = &add<platform::Component>("scroller");
  auto skin = std::make_unique<PagedListScrollerSkin>();
  scrollerSkin_ = skin.get();
  scroller_->setSkin(std::move(skin));
  viewport_ = &scroller_->add<platform::Component>("viewport");
  pageIndicator_ = &add<platform::Component>("pageIndicator");
}

unsigned PagedListSkin::indicatorSize() const {
  const platform::Application* app = hostComponent() ? hostComponent()->application() : nullptr;
  // Without a host or an application the density counts as 0 and takes the default branch.
  switch (app ? app->applicationDPI() : 0) {
    case 320: return 32;
    case 240: return 24;
    default: return 16;
  }
}

PagedListSkin::Orientation PagedListSkin::orientation() const {
  const auto* list = dynamic_cast<const platform::List*>(hostComponent());
  // With both policies "on", or a host that is not a List, the result is Vertical.
  return list && list->horizontalScrollPolicy() == "on" && list->verticalScrollPolicy() != "on"
             ? Orientation::Horizontal
             : Orientation::Vertical;
}

void PagedListSkin::updateDisplayList(double width, double height) {
  const platform::Component* host = hostComponent() ? hostComponent() : this;
  const double border = host->getStyle("borderVisible").asBool() ? 1 : 0;
  drawBackground(width, height, border);
  place(*scroller_, 0, 0, width, height);
  // The viewport is a child of the scroller, so its inset is measured from the scroller's corner.
  place(*viewport_, border, border, width - 2 * border, height - 2 * border);
  drawDots(width, height, border);
}

void PagedListSkin::drawBackground(double width, double height, double border) {
  const platform::Component* host = hostComponent() ? hostComponent() : this;
  auto& g = graphics();
  g.clear();
  g.beginFill(colorStyle(*host, "contentBackgroundColor", 0xFFFFFF), alphaStyle(*host, "contentBackgroundAlpha"));
  g.drawRect(border, border, width - 2 * border, height - 2 * border);
  g.endFill();
  if (border > 0) {
    g.lineStyle(1, colorStyle(*host, "borderColor", 0x696969), alphaStyle(*host, "borderAlpha"));
    // One less each way puts the far edges at width - 1 and height - 1, inside the skin.
    g.drawRect(0, 0, width - 1, height - 1);
  }
}

void PagedListSkin::drawDots(double width, double height, double border) {
  auto& g = pageIndicator_->graphics();
  g.clear();
  const auto* list = dynamic_cast<const platform::List*>(hostComponent());
  const bool horizontal = orientation() == Orientation::Horizontal;
  const double pageSize = horizontal ? width - 2 * border : height - 2 * border;
  // Returns after the clear, so no old dots remain, and before the division by pageSize.
  if (!list || pageSize <= 0) return;
  const double position = horizontal ? list->horizontalScrollPosition() : list->verticalScrollPosition();
  // Rounds to the nearest page: with pages 300 long, position 140 gives page 0 and 160 gives page
  // 1.
  const double current = std::floor(position / pageSize + 0.5);
  const std::size_t count = list->rowCount();
  const double cell = indicatorSize();
  for (std::size_t i = 0; i < count; ++i) {
    const double along = static_cast<double>(i) * cell + cell / 2;
    g.beginFill(static_cast<double>(i) == current ? CURRENT_PAGE_COLOR : OTHER_PAGE_COLOR, 1);
    // A radius of a quarter cell leaves half a cell between dots: a cell of 32 holds a dot 16
    // across.
    g.drawCircle(horizontal ? along : cell / 2, horizontal ? cell / 2 : along, cell / 4);
    g.endFill();
  }
  // The row of dots is centred along the scroll direction and ends half a cell from the far edge.
  // Five cells of 32 in a horizontal 480 by 800 list make a run of 160, placed at x 160 and y 752.
  const double run = static_cast<double>(count) * cell;
  if (horizontal)
    place(*pageIndicator_, std::floor((width - run) / 2), std::floor(height - 1.5 * cell), run, cell);
  else
    place(*pageIndicator_, std::floor(width - 1.5 * cell), std::floor((height - run) / 2), cell, run);
}

}  // namespace guide
