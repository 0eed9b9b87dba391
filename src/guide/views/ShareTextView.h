#pragma once
// Shares a listing or an event through the system's share chooser. The data is
// a record {location, event}; on each activation the message becomes the fixed
// opening followed by the event's headline, or else by the listing's name, and
// for a listing with a web site the short link from Bitly is appended (after a
// blank) to whatever the message holds when the link arrives. The link asked
// for is the site as a web address: blanks dropped, "http://" in front of one
// without a scheme; a site with another scheme gets no link. Share hands
// subject, message and the title "Share:" to the chooser; Clear empties both.
#include <string>

#include "platform/data/Record.h"
#include "platform/events/Subscription.h"
#include "platform/ui/Screen.h"

namespace platform {
class TextArea;
class TextInput;
}  // namespace platform

namespace guide {

class ShareTextView : public platform::Screen {
 public:
  static inline const std::string MESSAGE_OPENING = "I love me some Velmora! Look what I found on my TREVALO app: ";
  static inline const std::string CHOOSER_TITLE = "Share:";

  ShareTextView();
  // The screen's data: {location, event}, either of them null.
  static platform::Value shareData(platform::RecordPtr location, platform::RecordPtr event);
  void activated() override;
  void removed() override;

 private:
  void shortLinkArrived();
  void share();
  void clear();

  platform::TextInput* subject_;
  platform::TextArea* message_;
  platform::Subscription complete_;
};

}  // namespace guide
