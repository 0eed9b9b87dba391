#pragma once
// One deal of the deals feed: the model's selectedDealObject and its listing,
// selectedDealLocationObject, read once when the screen is made. Shows the
// offer's title, the listing's name and address, details, disclaimer and date
// line, with buttons to call, book, open the listing and share it. Book opens
// the deal's link as a web address ("http://" in front of one without a
// scheme). An empty disclaimer or phone, or a link that opens no web page,
// takes its part out of the screen; without a listing there is no address and
// no location or share button.
#include <string>

#include "platform/data/Record.h"
#include "platform/ui/Screen.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace guide {

class DealSingleView : public platform::Screen {
 public:
  DealSingleView();
  void created() override;

  // "Available " + StartDate + " - " + EndDate, each written MM/DD/YYYY, or
  // empty when it gives no date.
  static std::string dateLine(const platform::Record& deal);

 private:
  void showLocation();
  void shareLocation();

  platform::RecordPtr deal_;
  platform::RecordPtr location_;
  platform::Label* titleLabel_;
  platform::Label* locationLabel_;
  platform::Label* addressLabel_;
  platform::Label* detailsLabel_;
  platform::Label* disclaimerLabel_;
  platform::Label* datesLabel_;
  platform::Button* phoneButton_;
  platform::Button* bookButton_;
  platform::Button* locationButton_;
  platform::Button* shareButton_;
};

}  // namespace guide
