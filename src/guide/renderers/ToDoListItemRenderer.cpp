/*
 * Turns three kinds of record into the same five labels and one badge. setData first empties all
 * of them and then hands the record to showDeal, showEvent or showListing, each of which fills
 * just what its kind has; the labels change meaning with the kind, as distanceLabel_ holds a date
 * for events. showListing relies on typeText for the category text and on oneDigit for the
 * distance. updateDisplayList paints the background and depends on nothing but the row's size.
 */
#include "guide/renderers/ToDoListItemRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "guide/models/LocationModel.h"
#include "guide/skins/BitmapViewSkin.h"
#include "guide/utils/OmbryStringUtil.h"
#include "platform/Env.h"
#include "platform/time/DateFormat.h"
#include "platform/ui/Group.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace guide {
namespace {

using platform::Record;
using platform::Value;

constexpr unsigned kTypeTextLength = 30;

// The type lists a listing may carry, in the order that decides its type text.
struct TypeList {
  std::string_view key;
  std::string_view nameField;
  bool firstOnly;  // the first entry alone, not cut
};
constexpr TypeList kTypeLists[] = {
    {"cuisines", "CuisineName", false},           {"accommodationTypes", "AccommodationType", true},
    {"nightlifeFeatures", "NightlifeFeature", false}, {"attractionTypes", "AttractionType", false},
    {"shoppingTypes", "ShoppingType", false},     {"tourTypes", "TourType", false},
};

// The first key of kTypeLists that the listing has decides the result, even when its value is
// empty or not a list; later keys are not tried then. A listing with both `cuisines` and
// `tourTypes` therefore shows its cuisines.
std::string typeText(const Record& listing) {
  for (const TypeList& type : kTypeLists) {
    const Value* entries = listing.find(type.key);
    if (!entries) continue;
    std::string text;
    static const platform::ValueList kNoEntries;
    bool first = true;
    for (const Value& entry : entries->isList() ? *entries->asList() : kNoEntries) {
      // An entry that is not a record counts as an empty name but still gets its comma.
      const std::string name = entry.isRecord() ? entry.asRecord()->get(type.nameField).toText() : std::string();
      // Returns inside the loop, so the text after it is reached for a first-only type just when
      // there are no entries.
      if (type.firstOnly) return name;
      if (!first) text += ", ";
      text += name;
      first = false;
    }
    return type.firstOnly ? text : OmbryStringUtil::truncate(text, kTypeTextLength);
  }
  return {};
}

// The value rounded to one significant digit: plain for powers of ten from -6
// to 0, else as digit and power: 0.26 "0.3", 3.2 "3", 12 "1e+1", 0.0000001 "1e-7".
std::string oneDigit(double value) {
  char buffer[32];
  // The value must be finite: "inf" and "nan" have no exponent to cut at. Rounding can carry into
  // the power, as 9.6 prints as "1e+01" and ends up as "1e+1".
  std::snprintf(buffer, sizeof buffer, "%.0e", value);  // "-3e+00", "1e+01"
  const std::string_view text(buffer);
  const auto e = text.find('e');
  const std::string mantissa(text.substr(0, e));
  const int power = std::atoi(buffer + e + 1);
  if (power == 0) return mantissa;
  if (power > 0) return mantissa + "e+" + std::to_string(power);
  if (power < -6) return mantissa + "e-" + std::to_string(-power);
  const bool negative = mantissa.front() == '-';
  // The power gives the number of zeros after the point: 0.026 prints as "3e-02", power -2, so one
  // zero and then the digit, "0.03". mantissa.back() is the digit without the sign, which has
  // already been written.
  return std::string(negative ? "-" : "") + "0." + std::string(static_cast<std::size_t>(-power - 1), '0') +
         mantissa.back();
}

bool deviceHasPositionSensor() {
  // installed() is asked first so that current() is not reached without an environment.
  return platform::Env::installed() && platform::Env::current().device().positionSensor() != nullptr;
}

// Both values must read as numbers, so two missing ids do not count as equal.
bool sameNumber(const Value& a, const Value& b) {
  auto x = a.toNumber();
  auto y = b.toNumber();
  return x && y && *x == *y;
}

}  // namespace

ToDoListItemRenderer::ToDoListItemRenderer() : platform::RowRenderer("toDoListItem") {
  auto& titleLine = add<platform::Group>("titleLine", platform::Group::Layout::Horizontal);
  titleLabel_ = &titleLine.add<platform::Label>("titleLabel");
  titleLabel_->setStyle("fontWeight", "bold");
  distanceLabel_ = &titleLine.add<platform::Label>("distanceLabel");
  addressLabel_ = &add<platform::Label>("addressLabel");
  auto& catsLine = add<platform::Group>("catsLine", platform::Group::Layout::Horizontal);
  catsLabel_ = &catsLine.add<platform::Label>("catsLabel");
  priceLabel_ = &catsLine.add<platform::Label>("priceLabel");
  cvb_ = &catsLine.add<platform::Image>("cvb", "assets/cvb_member.png");
  // Must come last, as it writes to the labels and the image created above. Inside the constructor
  // the call reaches this class's own setData.
  setData(nullptr);
}

void ToDoListItemRenderer::setData(platform::RecordPtr data) {
  RowRenderer::setData(data);
  // Emptying everything first keeps a reused row from showing the last record's values, since the
  // show methods skip fields that do not apply.
  for (platform::Label* label : {titleLabel_, addressLabel_, catsLabel_, priceLabel_, distanceLabel_})
    label->setText("");
  priceLabel_->setVisible(false);
  cvb_->setVisible(false);
  if (!data) return;
  if (data->has("OfferID")) showDeal(*data);
  else if (data->has("headline")) showEvent(*data);
  else showListing(*data);
}

void ToDoListItemRenderer::showDeal(const Record& deal) {
  titleLabel_->setText(deal.get("OfferTitle").toText());
  catsLabel_->setText(deal.get("LocationName").toText());
  const Value& locationID = deal.get("LocationID");
  // The first listing with the deal's LocationID ends the search, even if it has neither list and
  // the label stays empty. `cuisines` wins when both are there.
  for (const auto& listing : LocationModel::getInstance().allLocations) {
    if (!sameNumber(listing->get("LocationID"), locationID)) continue;
    if (listing->has("cuisines")) addressLabel_->setText("Dining");
    else if (listing->has("accommodationTypes")) addressLabel_->setText("Accommodations");
    return;
  }
}

void ToDoListItemRenderer::showEvent(const Record& event) {
  titleLabel_->setText(event.get("headline").toText());
  addressLabel_->setText(event.get("category").toText());
  if (auto start = event.get("startDate").asDate()) distanceLabel_->setText(platform::formatDate(*start, "EEE, MMM D"));
}

void ToDoListItemRenderer::showListing(const Record& listing) {
  titleLabel_->setText(listing.get("LocationName1").toText());
  // A tour, told by its `tourTypes` key, leaves the address line empty.
  if (!listing.has("tourTypes")) addressLabel_->setText(listing.get("Address1").toText());

  std::string cats = typeText(listing);
  // A missing or unreadable price range counts as 0 and shows no price. A value of 3 adds " -" to
  // the category text and shows "$$$" in the label beside it.
  const std::int64_t steps = listing.get("PriceRangeID").toInteger().value_or(0);
  if (steps >= 1) {
    cats += " -";
    // A malformed row cannot make the row build a text of absurd length.
    constexpr std::int64_t kMostSigns = 10;
    priceLabel_->setText(std::string(static_cast<std::size_t>(std::min(steps, kMostSigns)), '$'));
    priceLabel_->setVisible(true);
  }
  catsLabel_->setText(std::move(cats));

  // The distance shows just for a finite number on a device with a position sensor; the finite
  // test is also what oneDigit needs.
  if (auto miles = listing.get("distance").toNumber(); miles && std::isfinite(*miles) && deviceHasPositionSensor())
    distanceLabel_->setText(oneDigit(*miles) + " mi");

  // An empty optional compares unequal to 1, so a missing status hides the badge.
  cvb_->setVisible(listing.get("MembershipStatusID").toInteger() == 1);
}

void ToDoListItemRenderer::updateDisplayList(double width, double height) {
  RowRenderer::updateDisplayList(width, height);
  auto& g = graphics();
  g.clear();
  // The order is the stacking: the grid lies lowest and shows faintly through the face, which has
  // alpha 0.85. In a row 100 high the face runs from 2 to 98 and the separator lies at 99, below
  // it.
  g.drawImage(BitmapViewSkin::BG_GRID, 0, 0, width, height);
  g.lineStyle(1, 0xD8D8D8);
  g.beginFill(0xFFFFFF, 0.85);
  g.drawRoundRect(4, 2, width - 8, height - 4, 8);
  g.endFill();
  g.lineStyle(1, 0xB4B4B4);
  g.moveTo(0, height - 1);
  g.lineTo(width, height - 1);
}

}  // namespace guide
