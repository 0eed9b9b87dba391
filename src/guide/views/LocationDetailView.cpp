/*
 * Builds a detail page from the listing and event selected in the model, and keeps a saved-item
 * toggle in step with the model. On creation the selection is copied, the model is asked whether
 * the item is saved, and show() fills the page. Answers come back as events to myTripsAnswer,
 * which may first adopt a listing that was found late for the event; that changes the key, so a
 * second question is asked and the page is rebuilt on its answer. The picture arrives separately
 * through a streamed request that must not outlive the screen.
 */
#include "guide/views/LocationDetailView.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "guide/events/MyTripsEvent.h"
#include "guide/models/LocationModel.h"
#include "guide/renderers/LocationListItemRenderer.h"
#include "guide/skins/BitmapViewSkin.h"
#include "guide/utils/LinkOpener.h"
#include "guide/views/DetailRow.h"
#include "platform/Env.h"
#include "platform/data/Utf8.h"
#include "platform/map/GeoPoint.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(LocationDetailView)

using platform::RecordPtr;
using platform::Value;

namespace {

const std::string kShareIcon = "assets/icons/share.png";

// A saved-item id: a positive whole number that fits 32 bits, else 0.
std::uint32_t keyOf(const Value& id) {
  // The result 0 means "no key" throughout this screen. The range is checked before the cast,
  // which would otherwise wrap: 4294967297 would become 1 and point at another item.
  auto n = id.toInteger();
  if (!n || *n <= 0 || *n > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(*n);
}

// A number in plain decimal notation, shortest form.
std::string plainNumber(double d) {
  // Fixed notation keeps exponents out of the link, so 0.00001 stays as it is and does not become
  // 1e-05. A value too long for the buffer, such as 1e300, gives an empty text.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// A stored coordinate as the link carries it: numbers in plain decimals, a
// text escaped so that it cannot change the link's query.
std::string coordinateText(const Value& v) {
  if (v.isNumber()) return plainNumber(v.asReal());
  return platform::HttpClient::urlEncode(v.toText());
}

// Takes the text under one key from each record of the list, so two cuisines become "Thai, Sushi".
// A value that is no list gives an empty text.
std::string joinNames(const Value& list, const std::string& key) {
  std::string out;
  if (!list.isList()) return out;
  for (const Value& entry : *list.asList()) {
    if (!out.empty()) out += ", ";
    if (entry.isRecord()) out += entry.asRecord()->get(key).toText();
  }
  return out;
}

// Describes one kind of detail row: the listing's field, the key of the name inside each of its
// entries, the text put in front, and the row type, which refers to the DetailRow constant.
struct TypeRow {
  const char* key;
  const char* nameKey;
  const char* prefix;
  const std::string& type;
};

// The order here is the order of the rows on the page. A new list-valued field needs only a new
// entry, as addListingRows walks the whole table.
const TypeRow kTypeRows[] = {
    {"cuisines", "CuisineName", "Cuisines: ", DetailRow::DEFAULT},
    {"accommodationTypes", "AccommodationType", "Accommodation Type: ", DetailRow::DEFAULT},
    {"amenities", "Amenity", "Amenities: ", DetailRow::TEXTAREA},
    {"nightlifeFeatures", "NightlifeFeature", "Nightlife Features: ", DetailRow::DEFAULT},
    {"attractionTypes", "AttractionType", "Attraction Types: ", DetailRow::DEFAULT},
    {"shoppingTypes", "ShoppingType", "Shopping Types: ", DetailRow::DEFAULT},
    {"tourTypes", "TourType", "Tour Types: ", DetailRow::DEFAULT},
};

}  // namespace

LocationDetailView::LocationDetailView() {
  setTitle("Detail");
  setSkin(std::make_unique<BitmapViewSkin>());

  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  // model_ is still null while the constructor runs and is set in created(), so handlers like this
  // one count on the screen having been created before a tap.
  hold(backButton.onClick([this] {
    // The selections are cleared before the pop, so the screen underneath does not come back with
    // this item still selected.
    model_->selectedEventObject = nullptr;
    model_->selectedLocationObject = nullptr;
    if (navigator()) navigator()->popScreen();
  }));

  titleLabel_ = &add<platform::Label>("titleLabel");
  titleLabel_->setStyle("fontWeight", "bold");
  subTitleLabel_ = &add<platform::Label>("subTitleLabel");
  locationDetailImage_ = &add<platform::Image>("locationDetailImage");

  itemList_ = &add<platform::List>("itemList");
  itemList_->setItemRenderer([] { return std::make_unique<LocationListItemRenderer>(); });
  itemList_->setDataProvider(&_listDP);
  hold(itemList_->addEventListener(platform::List::CLICK, [this](const platform::Event&) {
    // A negative caret means that no row is chosen. It has to be ruled out before the cast, which
    // would turn -1 into a huge index.
    if (itemList_->caretIndex() >= 0)
      LocationListItemRenderer::openLink(itemList_->itemAt(static_cast<std::size_t>(itemList_->caretIndex())));
  }));

  myTripsImage_ = &add<platform::Button>("myTripsImage", ADD_LABEL, myTripsOff);
  // The toggle starts disabled because it is not yet known whether a tap should add or remove;
  // myTripsAnswer enables it.
  myTripsImage_->setEnabled(false);
  hold(myTripsImage_->onClick([this] { toggleMyTrips(); }));

  listingButtons_ = &add<platform::Group>("listingButtons", platform::Group::Layout::Horizontal);
  phoneButton_ = &listingButtons_->add<platform::Button>("phoneButton");
  hold(phoneButton_->onClick([this] { LinkOpener::openPhone(phoneButton_->label()); }));
  directionsButton_ = &listingButtons_->add<platform::Button>("directionsButton", "Get Directions");
  hold(directionsButton_->onClick([this] {
    std::string link = directionsLink();
    if (!link.empty()) LinkOpener::openWeb(link);
  }));
  mapButton_ = &listingButtons_->add<platform::Button>("mapButton", "Show On Map");
  hold(mapButton_->onClick([this] { pushWithListing("LocationMapView", Value(_locationObject)); }));
  viewDealsButton_ = &listingButtons_->add<platform::Button>("viewDealsButton", "View Deals");
  hold(viewDealsButton_->onClick([this] {
    // The deals are copied into a list of their own, so a later show(), which clears
    // _locationDeals, does not empty the list on the pushed screen.
    platform::ValueList deals(_locationDeals.begin(), _locationDeals.end());
    pushWithListing("LocationDealsView", Value(std::move(deals)));
  }));
  listingButtons_->setVisible(false);

  socialButton_ = &add<platform::Button>("socialButton", "Share", kShareIcon);
  hold(socialButton_->onClick([this] {
    // Both keys are present in the shared record. A missing object is stored as an empty Value
    // instead of a Value wrapping a null pointer.
    auto share = platform::Record::make({{"location", _locationObject ? Value(_locationObject) : Value()},
                                         {"event", _eventObject ? Value(_eventObject) : Value()}});
    if (navigator()) navigator()->pushScreen("ShareTextView", Value(std::move(share)));
  }));
}

void LocationDetailView::created() {
  model_ = &LocationModel::getInstance();
  // The listeners are added before checkMyTrips() asks its question, so the answer cannot arrive
  // unheard.
  hold(model_->addEventListener(MyTripsEvent::ISMYTRIP, [this](const platform::Event&) { myTripsAnswer(true); }));
  hold(model_->addEventListener(MyTripsEvent::ISNOTMYTRIP,
                                [this](const platform::Event&) { myTripsAnswer(false); }));

  // The screen keeps its own pointers to the records, so a change of selection in the model does
  // not alter the page by itself. followEventLocation compares the two to notice a listing that
  // came later.
  _locationObject = model_->selectedLocationObject;
  _eventObject = model_->selectedEventObject;
  computeKey();
  checkMyTrips();
  // Has to be set before show(), which passes it on to the directions button.
  directionsEnabled = platform::Env::current().device().positionSensor() != nullptr;
  show();
}

// The download's handlers capture this screen, so the request is cancelled when the screen goes.
void LocationDetailView::removed() { pictureRequest_.cancel(); }

// Either half of the key may be 0: a listing alone gives, say, (42, 0) and an event alone (0, 7).
// Only (0, 0) counts as no key. Call this again whenever one of the two objects changes.
void LocationDetailView::computeKey() {
  _tripLocID = _locationObject ? keyOf(_locationObject->get("LocationID")) : 0;
  _tripEventID = _eventObject ? keyOf(_eventObject->get("id")) : 0;
}

// Without a key there is no item to save: the toggle stays disabled.
void LocationDetailView::checkMyTrips() {
  myTripsImage_->setEnabled(false);
  if (_tripLocID == 0 && _tripEventID == 0) return;
  model_->checkIfInMyTrips(_tripLocID, _tripEventID, 0);
}

// Runs again when an event's listing turns up, so it first drops what the previous run gathered.
// The old request is cancelled before its buffer is cleared, or its late bytes could mix with
// those of the new picture.
void LocationDetailView::show() {
  pictureRequest_.cancel();
  pictureBytes_.clear();
  _locationDeals.clear();
  _hasDeals = false;
  hasPhone = false;

  // The event takes the title when both objects are present; its listing then appears as the first
  // detail row instead.
  if (_eventObject) {
    titleLabel_->setText(_eventObject->get("headline").toText());
    subTitleLabel_->setText(_eventObject->get("subtitle").toText());
  } else if (_locationObject) {
    titleLabel_->setText(_locationObject->get("LocationName1").toText());
    subTitleLabel_->setText(_locationObject->get("Address1").toText());
  }

  std::vector<RecordPtr> rows;
  if (_eventObject) addEventRows(rows);
  if (_locationObject) {
    collectDeals();
    requestPicture();
    setPhone();
    directionsButton_->setLabel("Get Directions");
    setMapButton();
    addListingRows(rows);
  }
  // Rows are gathered in a local vector and swapped in together, so the bound list gets one
  // replacement and not a change for each row.
  _listDP.replaceAll(std::move(rows));
  directionsButton_->setEnabled(directionsEnabled);
  phoneButton_->setVisible(hasPhone);
  viewDealsButton_->setVisible(_hasDeals);
  listingButtons_->setVisible(_locationObject != nullptr);
}

void LocationDetailView::addEventRows(std::vector<RecordPtr>& rows) {
  const platform::Record& event = *_eventObject;
  if (_locationObject) {
    const platform::Record& l = *_locationObject;
    // Makes one row of two lines, for instance "Blue Cafe" and below it "12 Main St Springfield,
    // IL 62701".
    rows.push_back(DetailRow::make(DetailRow::DEFAULT,
                                l.get("LocationName1").toText() + "\n" + l.get("Address1").toText() + " " +
                                    l.get("City").toText() + ", " + l.get("State").toText() + " " +
                                    l.get("Zip").toText()));
  }
  std::string link = event.get("link").toText();
  if (!link.empty()) rows.push_back(DetailRow::link("Event Website", std::move(link)));
  std::string body = event.get("body").toText();
  if (!body.empty()) rows.push_back(DetailRow::make(DetailRow::TEXTAREA, std::move(body)));
}

void LocationDetailView::addListingRows(std::vector<RecordPtr>& rows) {
  const platform::Record& l = *_locationObject;
  const Value& website = l.get("WebsiteURL");
  // Counts characters, not bytes. A text of three or fewer, such as "n/a", gets no link row.
  if (website.isText() && platform::utf8Length(website.asText()) > 3)
    rows.push_back(DetailRow::link("Location Website", website.asText()));

  // A listing without a whole-number price id skips the search. Otherwise it would equal a range
  // that has no id either, as two empty optionals compare equal.
  if (auto price = l.get("PriceRangeID").toInteger())
    for (const RecordPtr& range : model_->priceRanges)
      if (range->get("PriceRangeID").toInteger() == price)
        rows.push_back(DetailRow::make(DetailRow::DEFAULT, "Price Range: " + range->get("PriceRangeName").toText()));

  // Whether the listing has the field decides on the row; the names are then joined into one text
  // after the prefix.
  for (const TypeRow& typeRow : kTypeRows)
    if (l.has(typeRow.key))
      rows.push_back(DetailRow::make(typeRow.type, typeRow.prefix + joinNames(l.get(typeRow.key), typeRow.nameKey)));

  const Value& neighborhood = l.get("neighborhood");
  if (neighborhood.isRecord())
    rows.push_back(DetailRow::make(DetailRow::DEFAULT, "Neighborhood: " + neighborhood.asRecord()->get("Neighborhood").toText()));
  if (l.has("PaymentMethods"))
    rows.push_back(DetailRow::make(DetailRow::DEFAULT, "Payment Methods: " + l.get("PaymentMethods").toText()));
  if (l.get("MembershipStatusID").toInteger() == 1) rows.push_back(DetailRow::make(DetailRow::DEFAULT, "CVB Member"));
  if (l.has("ShortDescription"))
    rows.push_back(DetailRow::make(DetailRow::TEXTAREA, l.get("ShortDescription").toText()));
}

void LocationDetailView::collectDeals() {
  auto id = _locationObject->get("LocationID").toNumber();
  // Without this return, a listing that has no id would match the deals that have none, since both
  // sides would be empty optionals.
  if (!id) return;
  for (const RecordPtr& deal : model_->deals)
    if (deal->get("LocationID").toNumber() == id) _locationDeals.add(deal);
  _hasDeals = !_locationDeals.empty();
}

// The address is derived from the listing's id: 42 gives "/images/listings/business/42.jpg" below
// the configured web site. Bytes are collected piece by piece and decoded once the download is
// complete, so a broken download never reaches the image.
void LocationDetailView::requestPicture() {
  auto id = _locationObject->get("LocationID").toInteger();
  if (!id) return;
  std::string url = model_->settings().webSite + "/images/listings/business/" + std::to_string(*id) + ".jpg";
  platform::HttpStreamHandlers handlers;
  handlers.onData = [this](std::string_view bytes) { pictureBytes_.append(bytes); };
  handlers.onComplete = [this, url] {
    locationDetailImage_->setBitmap(platform::Bitmap::fromBytes(url, std::move(pictureBytes_)));
    // A moved-from string is valid but its content is unspecified, so it is cleared to leave the
    // buffer surely empty.
    pictureBytes_.clear();
  };
  // Swapping with a temporary string gives the partial picture's memory back, which clear() alone
  // need not do.
  handlers.onError = [this](const std::string&) { std::string().swap(pictureBytes_); };
  pictureRequest_ = platform::Env::current().http().getStream(url, model_->settings().pictureRequest(), std::move(handlers));
}

void LocationDetailView::setPhone() {
  std::string phone = _locationObject->get("Phone").toText();
  if (phone.empty()) phone = _locationObject->get("TollFreePhone").toText();
  // Read before the move on the next line, after which phone can no longer be relied on.
  hasPhone = !phone.empty();
  phoneButton_->setLabel(std::move(phone));
}

// Offered for numeric, non-zero coordinates on the globe; otherwise the button
// keeps its place, disabled and invisible.
void LocationDetailView::setMapButton() {
  const Value& lat = _locationObject->get("GeoLatitude");
  const Value& lng = _locationObject->get("GeoLongitude");
  auto point = platform::GeoPoint::from(lat, lng);
  // The test for a point comes first, because the later parts dereference it. A 0 in either
  // coordinate is enough to refuse, so (0, 12.5) gets no map, and neither does a latitude of 91.
  bool onMap = point && point->lat != 0 && point->lng != 0 && std::abs(point->lat) <= 90 &&
               std::abs(point->lng) <= 180;
  mapButton_->setEnabled(onMap);
  mapButton_->setAlpha(onMap ? 1 : 0);
  if (onMap) mapButton_->setLabel("Show On Map");
}

std::string LocationDetailView::directionsLink() const {
  // This method is public and may be called before created(), when model_ is still null, so that
  // is tested first.
  if (!model_ || !model_->currentLatLng || !_locationObject) return {};
  const platform::GeoPoint& here = *model_->currentLatLng;
  return model_->settings().directionsService + "/maps?f=d&h1=en&geocode=&saddr=" + plainNumber(here.lat) + "," +
         plainNumber(here.lng) + "&daddr=" + coordinateText(_locationObject->get("GeoLatitude")) + "," +
         coordinateText(_locationObject->get("GeoLongitude"));
}

// Adopts the model's selected listing if it is new to this screen and its id is the one the event
// names; the id check keeps an unrelated selection off the page. True means that the listing was
// taken and that the answer now being handled belonged to the old key.
bool LocationDetailView::followEventLocation() {
  const RecordPtr& found = model_->selectedLocationObject;
  if (!_eventObject || !found || found == _locationObject) return false;
  auto named = _eventObject->get("locationID").toLeadingInteger();
  if (!named || found->get("LocationID").toInteger() != named) return false;
  _locationObject = found;
  computeKey();
  checkMyTrips();
  // With a key, a new question is on its way and the rebuild waits for its answer. Without one
  // checkMyTrips() asks nothing, so no answer would trigger the rebuild and it is done at once.
  rebuildOnAnswer_ = _tripLocID != 0 || _tripEventID != 0;
  if (!rebuildOnAnswer_) show();
  return true;
}

// Take event 7 opened without its listing: the first answer is for (0, 7). If listing 42 has been
// found by then, that answer is dropped and (42, 7) is asked. The second answer finds
// rebuildOnAnswer_ set, rebuilds the page and then sets the toggle. Where no listing is adopted,
// the first answer sets the toggle directly.
void LocationDetailView::myTripsAnswer(bool saved) {
  if (rebuildOnAnswer_) {
    rebuildOnAnswer_ = false;
    show();
  } else if (followEventLocation()) {
    return;
  }
  _isInMyTrips = saved;
  myTripsImage_->setIcon(saved ? myTripsOn : myTripsOff);
  myTripsImage_->setLabel(saved ? REMOVE_LABEL : ADD_LABEL);
  myTripsImage_->setEnabled(_tripLocID != 0 || _tripEventID != 0);
}

// Does not change the icon or label itself; these follow the model's next answer. The button is
// disabled until then, so a second tap cannot repeat the request on an outdated _isInMyTrips.
void LocationDetailView::toggleMyTrips() {
  if (_tripLocID == 0 && _tripEventID == 0) return;
  myTripsImage_->setEnabled(false);
  if (_isInMyTrips) model_->removeFromMyTrips(_tripLocID, _tripEventID, 0);
  else model_->addToMyTrips(_tripLocID, model_->currentToDoSection, _tripEventID, 0);
}

// Does nothing without a listing, since both screens opened through here are about the listing and
// not the event.
void LocationDetailView::pushWithListing(const std::string& screen, Value data) {
  if (_locationObject && navigator()) navigator()->pushScreen(screen, std::move(data));
}

}  // namespace guide
