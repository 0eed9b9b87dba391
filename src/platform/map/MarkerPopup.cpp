/*
 * Builds the pop-up and moves a marker's content in and out of it. show() takes the content from
 * the marker and adds it after the title bar; hide() removes it and gives it back. Neither sends
 * the map's events, so close() goes through the map, which calls hide() and then announces it.
 */
#include "platform/map/MarkerPopup.h"

#include <algorithm>

#include "platform/data/Utf8.h"
#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/ui/HtmlText.h"

namespace platform {
namespace {

constexpr std::size_t kTitleCharacters = 25;
constexpr double kTitleFontSize = 14;
// Room the pop-up keeps beside the title: its padding and the close button.
constexpr double kTitleInset = 40;
const std::string kEllipsis = "...";

// Text such as "a < b" has no '>' after the '<' and counts as plain.
bool hasMarkup(std::string_view s) {
  auto open = s.find('<');
  return open != std::string_view::npos && s.find('>', open) != std::string_view::npos;
}

}  // namespace

MarkerPopup::MarkerPopup() : Group("markerPopup") {
  auto& bar = add<Group>("titleBar", Layout::Horizontal);
  titleLabel_ = &bar.add<Label>("titleLabel");
  titleLabel_->setStyle("fontWeight", Value("bold"));
  titleLabel_->setStyle("fontSize", Value(kTitleFontSize));
  closeButton_ = &bar.add<Button>("closeButton", "Close");
  hold(closeButton_->onClick([this] { close(); }));
  setVisible(false);
}

// Child 0 is the title bar from the constructor; show() appends the content after it.
Component* MarkerPopup::content() const { return children().size() > 1 ? children()[1].get() : nullptr; }

bool MarkerPopup::close() {
  auto* map = dynamic_cast<MapComponent*>(parent());
  return map && map->closePopup();
}

MarkerPopup* MarkerPopup::holding(const Component* c) {
  for (; c; c = c->parent())
    if (auto* popup = dynamic_cast<const MarkerPopup*>(c)) return const_cast<MarkerPopup*>(popup);
  return nullptr;
}

// For a plain title of 30 characters and a width of 180, the first cut gives 25 characters and
// "...", 28 in all. There is room for (180 - 40) / 7 = 20, so the text is cut again to 17 plus
// "...". At width 300 there is room for 37 and the first cut stands.
std::string MarkerPopup::displayTitle(std::string_view title, double popupWidth) {
  std::string text = hasMarkup(title) ? HtmlText::toPlainText(title) : std::string(title);
  if (!hasMarkup(title) && utf8Length(text) > kTitleCharacters)
    text = text.substr(0, utf8PrefixBytes(text, kTitleCharacters)) + kEllipsis;
  // About half the font size per character, as a label measures itself.
  const double perCharacter = kTitleFontSize / 2;
  const auto fits = static_cast<std::size_t>(std::max(0.0, popupWidth - kTitleInset) / perCharacter);
  if (utf8Length(text) > fits) {
    std::size_t keep = fits > kEllipsis.size() ? fits - kEllipsis.size() : 0;
    if (text.size() >= kEllipsis.size() && text.ends_with(kEllipsis)) text.resize(text.size() - kEllipsis.size());
    text = text.substr(0, utf8PrefixBytes(text, keep)) + kEllipsis;
  }
  return text;
}

void MarkerPopup::show(MapMarker& marker) {
  marker_ = &marker;
  titleLabel_->setText(displayTitle(marker.popupTitle(), marker.maxPopupWidth()));
  if (auto content = marker.takeContent()) {
    content->setWidth(marker.maxPopupWidth());
    addChild(std::move(content));
  }
  setWidth(marker.maxPopupWidth());
  setVisible(true);
  invalidateDisplayList();
}

// The map's destructor calls this on a closed pop-up too; content() is then null and nothing is
// handed back.
void MarkerPopup::hide() {
  MapMarker* marker = marker_;
  marker_ = nullptr;
  titleLabel_->setText("");
  setVisible(false);
  if (Component* shown = content()) {
    auto content = removeChild(*shown);
    if (marker) marker->returnContent(std::move(content));
    else releaseLater(std::move(content));
  }
}

}  // namespace platform
