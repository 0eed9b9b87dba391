/*
 * Builds every part a navigation row can need once, then lets each record pick among them. The
 * constructor ties the parts and heights to four states; setData chooses the state and the icon,
 * and toggleFolded later moves a child row between its two states. The state callbacks also set
 * separatorWeight_, which updateDisplayList reads for the line, while the state's name decides the
 * background colour.
 */
#include "guide/renderers/SlideNavListItemRenderer.h"

#include "platform/ui/Effect.h"

namespace guide {

namespace {

constexpr unsigned TOP_LEVEL_BACKGROUND = 0x2B2F33;
constexpr unsigned CHILD_BACKGROUND = 0x3B4046;
constexpr unsigned SEPARATOR_COLOR = 0x1A1C1E;
constexpr std::int64_t FOLD_MS = 200;

}  // namespace

// The position in this table links a section to its image in iconImages_, so the constructor and
// setData must walk it in the same order. The section names differ, so a record matches one entry
// at most.
const std::array<SlideNavListItemRenderer::Icon, 7> SlideNavListItemRenderer::ICONS = {{
    {"home", &SlideNavListItemRenderer::isHome, "homeImage", "assets/navIcon_home.png"},
    {"featured", &SlideNavListItemRenderer::isFeatured, "featuredImage", "assets/navIcon_featured.png"},
    {"thingsToDo", &SlideNavListItemRenderer::isThingsToDo, "thingsToDoImage", "assets/navIcon_thingsToDo.png"},
    {"deals", &SlideNavListItemRenderer::isDeals, "dealsImage", "assets/navIcon_Deals.png"},
    {"nearMe", &SlideNavListItemRenderer::isNearMe, "nearMeImage", "assets/navIcon_nearMe.png"},
    {"myTrips", &SlideNavListItemRenderer::isMyTrips, "myTripsImage", "assets/navIcon_myTrips.png"},
    {"walkingTours", &SlideNavListItemRenderer::isWalkingTours, "walkingToursImage", "assets/navIcon_walkingTours.png"},
}};

SlideNavListItemRenderer::SlideNavListItemRenderer() {
  rowGroup_ = &add<platform::Group>("rowGroup", platform::Group::Layout::Horizontal);
  for (std::size_t i = 0; i < ICONS.size(); ++i) {
    iconImages_[i] = &rowGroup_->add<platform::Image>(ICONS[i].image, ICONS[i].picture);
    // An icon needs both a top-level state and its flag from setData; it starts hidden until a
    // record matches.
    iconImages_[i]->includeIn({"default", "parent"});
    iconImages_[i]->setVisible(false);
  }
  titleLabel_ = &rowGroup_->add<platform::Label>("titleLabel");
  indicator_ = &rowGroup_->add<platform::Image>("indicator", "assets/navIcon_indicator.png");
  indicator_->includeIn({"parent"});
  linkButton_ = &add<platform::Button>("linkButton");
  linkButton_->includeIn({"default"});

  // Shared by the three full-height states: it undoes the zero heights and zero separator that
  // "childMinified" leaves behind, which a reused row would otherwise keep.
  auto unfolded = [this] {
    clearExplicitHeight();
    rowGroup_->clearExplicitHeight();
    separatorWeight_ = 1;
    invalidateDisplayList();
  };
  addState("default", unfolded);
  addState("parent", unfolded);
  addState("child", unfolded);
  addState("childMinified", [this] {
    setHeight(0);
    rowGroup_->setHeight(0);
    separatorWeight_ = 0;
  });
  addTransition({"childMinified", "child", {std::make_shared<platform::Effect>("resize", FOLD_MS, this)}});
  addTransition({"child", "childMinified", {std::make_shared<platform::Effect>("resize", FOLD_MS, this)}});
}

void SlideNavListItemRenderer::setData(platform::RecordPtr data) {
  RowRenderer::setData(data);
  if (!data) {
    titleLabel_->setText("");
    return;
  }
  // The order matters: a section with a text `listView` and no `subSection` is "default" even when
  // `parent` is also set, and `parent` wins over `subSection`.
  if (data->get("listView").isText() && !data->get("subSection").truthy())
    setCurrentState("default", false);
  else if (data->get("parent").truthy())
    setCurrentState("parent", false);
  else if (data->get("subSection").truthy())
    setCurrentState("childMinified", false);

  const auto& name = data->get("name").asText();
  bool icon = data->get("icon").truthy();
  for (std::size_t i = 0; i < ICONS.size(); ++i) {
    // Every flag is written for each record, so the previous section's icon goes out. Without
    // `icon`, or with a name not in the table, all seven end up false.
    this->*ICONS[i].flag = icon && name == ICONS[i].section;
    iconImages_[i]->setVisible(this->*ICONS[i].flag);
  }
  titleLabel_->setText(data->get("displayName").toText());
}

void SlideNavListItemRenderer::toggleFolded() {
  if (currentState() == "childMinified")
    setCurrentState("child");
  else if (currentState() == "child")
    setCurrentState("childMinified");
}

void SlideNavListItemRenderer::updateDisplayList(double width, double height) {
  RowRenderer::updateDisplayList(width, height);
  auto& g = graphics();
  g.clear();
  bool topLevel = currentState() == "default" || currentState() == "parent";
  g.beginFill(topLevel ? TOP_LEVEL_BACKGROUND : CHILD_BACKGROUND, 1);
  g.drawRect(0, 0, width, height);
  g.endFill();
  if (separatorWeight_ > 0) {
    g.lineStyle(separatorWeight_, SEPARATOR_COLOR, 1);
    // Half the weight up from the bottom keeps the whole stroke inside the row: at height 40 and
    // weight 1 it is centred on 39.5 and covers 39 to 40.
    g.moveTo(0, height - separatorWeight_ / 2);
    g.lineTo(width, height - separatorWeight_ / 2);
  }
}

}  // namespace guide
