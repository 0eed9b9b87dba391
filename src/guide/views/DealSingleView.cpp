/*
 * Builds all its parts in the constructor, then fills them in created() from the deal and listing
 * selected in the model. Both records are kept in members, so the button handlers go on using them
 * even if the model's selection changes later. Parts without usable content are hidden rather than
 * removed. Viewing the listing passes it on through the model, while sharing passes it as data
 * with the pushed screen.
 */
#include "guide/views/DealSingleView.h"

#include "guide/models/LocationModel.h"
#include "guide/utils/LinkOpener.h"
#include "guide/views/ShareTextView.h"
#include "platform/time/DateFormat.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(DealSingleView)

namespace {

std::string dealDate(const platform::Value& text) {
  auto date = platform::parseDate(text.toText());
  // Text that does not parse gives an empty string, so the rest of the date line still stands.
  return date ? platform::formatDate(*date, "MM/DD/YYYY") : std::string();
}

void showOnlyWhen(platform::Component& part, bool shown) {
  part.setVisible(shown);
  // Invisible parts would otherwise keep their space in the layout.
  part.setIncludeInLayout(shown);
}

}  // namespace

DealSingleView::DealSingleView() {
  setTitle("Deal");
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));
  titleLabel_ = &add<platform::Label>("titleLabel");
  titleLabel_->setStyle("fontWeight", "bold");
  locationLabel_ = &add<platform::Label>("locationLabel");
  addressLabel_ = &add<platform::Label>("addressLabel");
  detailsLabel_ = &add<platform::Label>("detailsLabel");
  disclaimerLabel_ = &add<platform::Label>("disclaimerLabel");
  datesLabel_ = &add<platform::Label>("datesLabel");
  phoneButton_ = &add<platform::Button>("phoneButton");
  // The number is read from the button's label at the tap, so the label set in created() is also
  // what gets dialled.
  hold(phoneButton_->onClick([this] { LinkOpener::openPhone(phoneButton_->label()); }));
  bookButton_ = &add<platform::Button>("bookButton", "Book Now");
  hold(bookButton_->onClick([this] {
    // The link is read from the record at the tap; openWeb applies the same test that decides
    // whether the button shows.
    if (deal_) LinkOpener::openWeb(deal_->get("URL").toText());
  }));
  locationButton_ = &add<platform::Button>("locationButton", "View Location");
  hold(locationButton_->onClick([this] { showLocation(); }));
  shareButton_ = &add<platform::Button>("shareButton", "Share");
  hold(shareButton_->onClick([this] { shareLocation(); }));
}

void DealSingleView::created() {
  LocationModel& model = LocationModel::getInstance();
  // The selection must be in the model before this runs, as nothing here reads it again.
  deal_ = model.selectedDealObject;
  location_ = model.selectedDealLocationObject;
  // Stands in for a missing deal, so the fields below can be read without a null check for each.
  const platform::Record empty;
  const platform::Record& deal = deal_ ? *deal_ : empty;
  titleLabel_->setText(deal.get("OfferTitle").toText());
  locationLabel_->setText(deal.get("LocationName").toText());
  addressLabel_->setText(location_ ? location_->get("Address1").toText() : std::string());
  showOnlyWhen(*addressLabel_, location_ != nullptr);
  detailsLabel_->setText(deal.get("OfferDetails").toText());
  disclaimerLabel_->setText(deal.get("Disclaimer").toText());
  // Tests the label's text after it is set, so a missing field and an empty one are treated alike.
  showOnlyWhen(*disclaimerLabel_, !disclaimerLabel_->text().empty());
  datesLabel_->setText(dateLine(deal));
  phoneButton_->setLabel(deal.get("OfferPhone").toText());
  showOnlyWhen(*phoneButton_, !phoneButton_->label().empty());
  // Asks webAddress rather than testing for an empty text, so a "mailto:" link hides the button
  // too.
  showOnlyWhen(*bookButton_, LinkOpener::webAddress(deal.get("URL").toText()).has_value());
  showOnlyWhen(*locationButton_, location_ != nullptr);
  showOnlyWhen(*shareButton_, location_ != nullptr);
}

std::string DealSingleView::dateLine(const platform::Record& deal) {
  return "Available " + dealDate(deal.get("StartDate")) + " - " + dealDate(deal.get("EndDate"));
}

void DealSingleView::showLocation() {
  if (!location_ || !navigator()) return;
  LocationModel& model = LocationModel::getInstance();
  // Both selections are set before the push, so the new screen finds them in place. Clearing the
  // event keeps an earlier one from staying selected beside this listing.
  model.selectedLocationObject = location_;
  model.selectedEventObject = nullptr;
  navigator()->pushScreen("LocationDetailView");
}

void DealSingleView::shareLocation() {
  if (!location_ || !navigator()) return;
  // The null second argument is the place of the event; a deal shares its listing alone.
  navigator()->pushScreen("ShareTextView", ShareTextView::shareData(location_, nullptr));
}

}  // namespace guide
