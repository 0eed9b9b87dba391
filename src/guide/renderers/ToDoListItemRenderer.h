#pragma once
// One row of the guide's record lists (category lists, events, deals, My
// Trips). The record's kind is told by its keys: `OfferID` a deal, `headline`
// an event, otherwise a listing. Every record set replaces all the row showed;
// no record clears it. Deal rows read the guide model's open listings.
#include "platform/data/Record.h"
#include "platform/ui/RowRenderer.h"

namespace platform {
class Image;
class Label;
}  // namespace platform

namespace guide {

class ToDoListItemRenderer : public platform::RowRenderer {
 public:
  ToDoListItemRenderer();

  void setData(platform::RecordPtr data) override;
  // Draws the grid background, the row's button face and its separator line.
  void updateDisplayList(double width, double height) override;

 private:
  void showDeal(const platform::Record& deal);
  void showEvent(const platform::Record& event);
  void showListing(const platform::Record& listing);

  platform::Label* titleLabel_;
  platform::Label* addressLabel_;
  platform::Label* catsLabel_;
  platform::Label* priceLabel_;
  platform::Label* distanceLabel_;
  platform::Image* cvb_;
};

}  // namespace guide
