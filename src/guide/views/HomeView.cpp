/*
 * Turns the home configuration into tiles, and tile taps into section changes. Configuration
 * handling is static and writes to LocationModel alone, so it does not depend on a living screen;
 * the screen reads the results back through showTilePictures() and tileCode(). Pictures arrive
 * asynchronously, each filling a slot in the model and raising TILE_PICTURE_LOADED, on which a
 * live screen redraws. A tap goes from tileCode() to processButtonClick(), which matches the code
 * in _sectionsMap and then the screen name in navListDP.
 */
#include "guide/views/HomeView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "guide/events/ViewEvent.h"
#include "guide/models/LocationModel.h"
#include "guide/utils/LinkOpener.h"
#include "platform/Env.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Group.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(HomeView)

const std::vector<HomeView::SectionCode> HomeView::_sectionsMap = {
    {"featured", "1-0", "FeaturedView"},       {"walkingTours", "3-2", "ToursView"},
    {"nearMe", "1-2", "NearMeView"},           {"myTrips", "2-2", "MyTripsView"},
    {"deals", "0-2", "DealsListView"},         {"thingsToDo", "things_to_do", ""},
    {"dining", "1-1", "DiningListView"},       {"accommodations", "2-1", "AccommodationsListView"},
    {"nightlife", "3-1", "NightlifeListView"}, {"events", "4-1", "EventsListView"},
    {"shopping", "5-1", "ShoppingListView"},   {"attractions", "6-1", "AttractionsListView"},
    {"tours", "7-1", "ToursListView"},         {"external", "external", ""},
};

namespace {

// One custom field (a list of texts as a rule), or null.
const platform::Value* customField(const platform::Value& fields, const std::string& key) {
  return fields.isRecord() ? fields.asRecord()->find(key) : nullptr;
}

// A list such as ["3-2", "1-1"] yields "3-2" and a plain value yields its whole text; a missing or
// null field or an empty list yields nothing.
std::optional<std::string> firstElement(const platform::Value& fields, const std::string& key) {
  auto* value = customField(fields, key);
  if (!value || value->isNull()) return std::nullopt;
  if (!value->isList()) return value->toText();
  if (value->asList()->empty()) return std::nullopt;
  return value->asList()->front().toText();
}

// Unlike firstElement(), this takes the text of the whole value, even when it is a list.
std::optional<std::string> textForm(const platform::Value& fields, const std::string& key) {
  auto* value = customField(fields, key);
  if (!value || value->isNull()) return std::nullopt;
  return value->toText();
}

// The instant (ms) of a field holding whole seconds of Unix time; a missing
// field or a text that is no number reads as 0, a fraction is dropped.
std::int64_t instantOf(const platform::Value& fields, const std::string& key) {
  auto text = textForm(fields, key);
  auto seconds = text ? platform::Value(*text).toNumber() : std::nullopt;
  if (!seconds || !std::isfinite(*seconds)) return 0;
  // Seconds beyond what an instant in ms can hold are held at the largest one.
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / 1000;
  // The range is tested before the cast because converting a double that does not fit an int64 is
  // undefined.
  if (std::abs(*seconds) >= static_cast<double>(limit)) return (*seconds < 0 ? -limit : limit) * 1000;
  // Truncation runs toward zero before scaling: "12.9" becomes 12000 and "-1.9" becomes -1000.
  return static_cast<std::int64_t>(std::trunc(*seconds)) * 1000;
}

// Maps tile number n to its bitmap in the model. Numbers start at 1 and there is no range check,
// so callers must stay within 1 to 6.
platform::BitmapPtr& pictureSlot(LocationModel& model, std::size_t n) {
  platform::BitmapPtr* slots[] = {&model.homeImage1Bitmap, &model.homeImage2Bitmap, &model.homeImage3Bitmap,
                                  &model.homeImage4Bitmap, &model.homeImage5Bitmap, &model.homeImage6Bitmap};
  return *slots[n - 1];
}

std::string tileKey(const char* prefix, std::size_t n) { return prefix + std::to_string(n); }

}  // namespace

HomeView::HomeView() {
  setTitle("");
  setStyle("backgroundAlpha", 0.0);
  struct HeaderButton {
    const char* id;
    const char* label;
    const char* icon;
    const char* screen;
  };
  static constexpr HeaderButton headerButtons[] = {
      {"nearMeActionButton", "Near Me", "assets/icon_nearMe.png", "NearMeView"},
      {"dealsActionButton", "Deals", "assets/icon_deals.png", "DealsListView"},
      {"myTripsActionButton", "My Trips", "assets/icon_myTrips.png", "MyTripsView"},
      {"toursActionButton", "Walking Tours", "assets/icon_walking.png", "ToursView"},
  };
  for (const auto& b : headerButtons) {
    auto& button = header().right().add<platform::Button>(b.id, b.label, b.icon);
    std::string screen = b.screen;
    hold(button.onClick([this, screen] { navigator()->pushScreen(screen); }));
  }

  add<platform::Image>("homeBackgroundImage", "assets/homeBackground.png");
  auto& tiles = add<platform::Group>("tiles", platform::Group::Layout::Tile);
  for (std::size_t n = 1; n <= TILES; ++n) {
    auto& button = tiles.add<platform::Button>(tileKey("homeButton", n));
    button.setWidth(TILE_SIZE);
    button.setHeight(TILE_SIZE);
    homeImages_[n - 1] = &button.add<platform::Image>(tileKey("homeImage", n));
    // The code is looked up at the tap, not here, since the configuration may arrive after the
    // screen is built; a tile without a code ignores the tap.
    hold(button.onClick([this, n] {
      if (auto code = tileCode(n)) processButtonClick(*code);
    }));
  }
}

void HomeView::created() { init(); }

void HomeView::init() {
  auto& model = LocationModel::getInstance();
  // The handling is held by the model, not by this screen: the configuration
  // lands in the model also when every home screen made before it is gone.
  model.holdHomeConfigHandler(platform::typed<HomeConfigReadyEvent>(homeConfigReadyHandler));
  // Covers pictures that land later, while the direct call below shows those already in the model.
  hold(model.addEventListener(TILE_PICTURE_LOADED, [this](const platform::Event&) { showTilePictures(); }));
  showTilePictures();
}

// An empty homeLinksArray means that no configuration has been handled yet. Handling always leaves
// six entries, with "" for a missing code, so even a page without fields blocks a second pass.
void HomeView::homeConfigReadyHandler(const HomeConfigReadyEvent& event) {
  if (LocationModel::getInstance().homeLinksArray.empty()) handleConfiguration(event.homeConfig);
}

// A page without custom fields is handled as one whose every key is missing.
void HomeView::handleConfiguration(const platform::Value& homeConfig) {
  const auto& page = homeConfig.isRecord() ? homeConfig.asRecord()->get("page") : platform::Value();
  const auto& fields = page.isRecord() ? page.asRecord()->get("custom_fields") : platform::Value();

  auto& model = LocationModel::getInstance();
  model.homeCustomFields = fields;
  auto start = instantOf(fields, "start_date_featured");
  auto end = instantOf(fields, "end_date_featured");
  auto now = platform::Env::current().device().nowMs();

  // The order is tiles 2 to 6 first and tile 1 last, so index 0 belongs to tile 2 and index 5 to
  // tile 1. Look up a tile's code with tileCode(), not by position here.
  model.homeLinksArray.clear();
  for (std::size_t n = 2; n <= TILES; ++n)
    model.homeLinksArray.push_back(firstElement(fields, tileKey("target_section_", n)).value_or(""));
  std::optional<std::string> firstPicture;
  // Both ends are inclusive. Missing dates both read as 0, which a present-day clock is past, so
  // tile 1 then uses its ordinary picture and code.
  if (start <= now && now <= end) {
    model.isFeaturedContent = true;
    firstPicture = textForm(fields, "retina_image_featured");
    model.homeLinksArray.push_back(firstElement(fields, "target_section_featured").value_or(""));
  } else {
    firstPicture = textForm(fields, "retina_image_1");
    model.homeLinksArray.push_back(firstElement(fields, "target_section_1").value_or(""));
  }

  // This has to follow the filling of all six codes, because tile 1, added last, may be the one
  // that opens the featured page.
  if (std::find(model.homeLinksArray.begin(), model.homeLinksArray.end(), FEATURED_CODE) ==
      model.homeLinksArray.end()) {
    for (std::size_t i = 0; i < model.navListDP.size(); ++i)
      if (model.navListDP[i]->get("name").asText() == "featured") {
        // Removal shifts the later rows down, so the loop stops at once; the first matching row is
        // the one that goes.
        model.navListDP.removeAt(i);
        break;
      }
  }

  model.homeImageRequests.clear();
  loadTilePicture(1, firstPicture);
  for (std::size_t n = 2; n <= TILES; ++n) loadTilePicture(n, textForm(fields, tileKey("retina_image_", n)));
}

void HomeView::loadTilePicture(std::size_t n, const std::optional<std::string>& address) {
  // Without a web address no request is made and the tile's slot in the model stays as it was.
  if (!address || !LinkOpener::hasWebScheme(*address)) return;
  auto& model = LocationModel::getInstance();
  // The callback captures the model and the tile number but not a screen, so it can finish after
  // the home screen has gone. A failed download leaves the slot alone and announces nothing.
  model.homeImageRequests.push_back(platform::Env::current().http().getText(
      *address, model.settings().pictureRequest(), [&model, n, source = *address](platform::HttpTextResult result) {
        if (!result.ok) return;
        pictureSlot(model, n) = platform::Bitmap::fromBytes(source, std::move(result.body));
        model.dispatchEvent(platform::Event(TILE_PICTURE_LOADED));
      }));
}

void HomeView::showTilePictures() {
  auto& model = LocationModel::getInstance();
  // Empty slots are skipped, so a tile still waiting for its picture keeps what its image shows
  // now.
  for (std::size_t n = 1; n <= TILES; ++n)
    if (auto& bitmap = pictureSlot(model, n)) homeImages_[n - 1]->setBitmap(bitmap);
}

std::optional<std::string> HomeView::tileCode(std::size_t n) const {
  const auto& model = LocationModel::getInstance();
  // Tile 1 follows the decision stored when the configuration was handled, not the current time,
  // so its code keeps matching its picture if the featured window closes during the run.
  if (n == 1)
    return firstElement(model.homeCustomFields,
                        model.isFeaturedContent ? "target_section_featured" : "target_section_1");
  return firstElement(model.homeCustomFields, tileKey("target_section_", n));
}

// For example, "1-1" finds the dining entry, whose screen "DiningListView" selects the navigation
// row with that listView, and that row is sent out in a CHANGE_VIEW event. If no row names the
// screen, nothing is dispatched.
void HomeView::processButtonClick(std::string_view code) {
  auto entry =
      std::find_if(_sectionsMap.begin(), _sectionsMap.end(), [&](const SectionCode& s) { return s.code == code; });
  if (entry == _sectionsMap.end()) return;
  // Must come before the empty-screen test, since this entry has no screen either and would
  // otherwise be dropped.
  if (entry->name == "thingsToDo") {
    if (auto* app = application()) app->setCurrentState("menu");
    return;
  }
  if (entry->screen.empty()) return;
  // Matching rows are collected before the first dispatch, so a handler that changes navListDP
  // cannot disturb the search.
  std::vector<platform::RecordPtr> rows;
  for (const auto& row : LocationModel::getInstance().navListDP)
    if (row->get("listView").asText() == entry->screen) rows.push_back(row);
  for (const auto& row : rows) dispatchEvent(ViewEvent(ViewEvent::CHANGE_VIEW, row, false, true));
}

}  // namespace guide
