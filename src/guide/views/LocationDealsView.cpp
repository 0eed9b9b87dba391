/*
 * Lists deals handed over by the opening screen and lets the user call, book or share from a row.
 * The list is bound to _deals in the constructor, and created() later fills that collection from
 * the screen's data. Each row takes its texts from its deal, but its address and the listing to
 * share from the model's current selection.
 */
#include "guide/views/LocationDealsView.h"

#include "guide/models/LocationModel.h"
#include "guide/utils/LinkOpener.h"
#include "guide/views/DealSingleView.h"
#include "guide/views/ShareTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/RowRenderer.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(LocationDealsView)

namespace {

// One deal of the list. Empty parts are hidden; without a listing to share
// the share button is hidden too.
class DealItemRenderer : public platform::RowRenderer {
 public:
  // Builds the row's parts once, without a deal; setData fills them afterwards. The click handlers
  // therefore read the row's state at the tap instead of capturing a deal.
  DealItemRenderer() : platform::RowRenderer("myIR") {
    titleLabel_ = &add<platform::Label>("titleLabel");
    titleLabel_->setStyle("fontWeight", "bold");
    addressLabel_ = &add<platform::Label>("addressLabel");
    detailsLabel_ = &add<platform::Label>("detailsLabel");
    disclaimerLabel_ = &add<platform::Label>("disclaimerLabel");
    datesLabel_ = &add<platform::Label>("datesLabel");
    auto& buttons = add<platform::Group>("buttons", platform::Group::Layout::Horizontal);
    phoneButton_ = &buttons.add<platform::Button>("phoneButton");
    // The button's label is itself the number to call, so a change to how setData writes the label
    // also changes what is dialled.
    hold(phoneButton_->onClick([this] { LinkOpener::openPhone(phoneButton_->label()); }));
    bookButton_ = &buttons.add<platform::Button>("bookButton", "Book Now");
    hold(bookButton_->onClick([this] {
      if (data()) LinkOpener::openWeb(data()->get("URL").toText());
    }));
    shareButton_ = &buttons.add<platform::Button>("shareButton", "Share");
    hold(shareButton_->onClick([this] { share(); }));
  }

  // Can run again with another deal, so visibility is set both ways and a part hidden for one deal
  // can return for the next. A null deal is passed to the base class and leaves the labels as they
  // were.
  void setData(platform::RecordPtr deal) override {
    RowRenderer::setData(deal);
    if (!deal) return;
    const platform::RecordPtr& location = LocationModel::getInstance().selectedLocationObject;
    titleLabel_->setText(deal->get("OfferTitle").toText());
    addressLabel_->setText(location ? location->get("Address1").toText() : std::string());
    detailsLabel_->setText(deal->get("OfferDetails").toText());
    disclaimerLabel_->setText(deal->get("Disclaimer").toText());
    disclaimerLabel_->setVisible(!disclaimerLabel_->text().empty());
    datesLabel_->setText(DealSingleView::dateLine(*deal));
    phoneButton_->setLabel(deal->get("OfferPhone").toText());
    phoneButton_->setVisible(!phoneButton_->label().empty());
    // The button shows only if LinkOpener can make a web address of the deal's URL, so a deal with
    // an unusable text offers no booking.
    bookButton_->setVisible(LinkOpener::webAddress(deal->get("URL").toText()).has_value());
    shareButton_->setVisible(location != nullptr);
  }

 private:
  // The selection is read again at the tap, because it may have changed since the row was filled.
  // The listing is what gets shared; the deal itself is not passed on.
  void share() {
    const platform::RecordPtr& location = LocationModel::getInstance().selectedLocationObject;
    platform::Screen* owner = screen();
    if (!location || !owner || !owner->navigator()) return;
    owner->navigator()->pushScreen("ShareTextView", ShareTextView::shareData(location, nullptr));
  }

  platform::Label* titleLabel_;
  platform::Label* addressLabel_;
  platform::Label* detailsLabel_;
  platform::Label* disclaimerLabel_;
  platform::Label* datesLabel_;
  platform::Button* phoneButton_;
  platform::Button* bookButton_;
  platform::Button* shareButton_;
};

}  // namespace

LocationDealsView::LocationDealsView() {
  setTitle("Deals");
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));
  list_ = &add<platform::List>("list");
  list_->setItemRenderer([] { return std::make_unique<DealItemRenderer>(); });
  // The list is given the address of the member, so _deals has to stay the same object; later
  // changes go through its contents, as in created().
  list_->setDataProvider(&_deals);
}

// Entries that are no records are left out and the rest keep their order. Data without a list ends
// in an empty list of rows.
void LocationDealsView::created() {
  std::vector<platform::RecordPtr> deals;
  if (const platform::ValueListPtr& given = data().asList())
    for (const platform::Value& deal : *given)
      if (deal.isRecord()) deals.push_back(deal.asRecord());
  _deals.replaceAll(std::move(deals));
}

}  // namespace guide
