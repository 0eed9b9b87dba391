#pragma once
// Draws one DetailRow of the detail screen's list, with no background of its
// own. After every layout pass it is in the view state named by its row's
// `type`: "default" (a plain label), "link" (the label in link colour and bold,
// with a button that opens the row's `url`) or "textarea" (a text area, 20 px
// narrower than the row and as high as its text, showing the row's text as
// HTML after named references became numeric ones). A reused renderer always
// matches its current row.
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RowRenderer.h"
#include "platform/ui/TextArea.h"

namespace guide {

class LocationListItemRenderer : public platform::RowRenderer {
 public:
  static constexpr std::uint32_t LINK_COLOR = 0x4786C5;

  LocationListItemRenderer();

  void setData(platform::RecordPtr data) override;
  void updateDisplayList(double width, double height) override;
  double measuredHeight() const override;

  // Opens a LINK row's url (http or https; "http://" in front of one without a
  // scheme); false for any other row or url.
  static bool openLink(const platform::RecordPtr& row);

  platform::Label& textLabel() { return *textLabel_; }
  platform::Button& linkButton() { return *linkButton_; }
  platform::TextArea& textArea() { return *textArea_; }

 private:
  platform::Label* textLabel_;
  platform::Button* linkButton_;
  platform::TextArea* textArea_;
};

}  // namespace guide
