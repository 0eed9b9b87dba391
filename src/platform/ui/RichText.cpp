/*
 * Derives the plain text and the links whenever the HTML is set, and routes link taps by their
 * target.
 */
#include "platform/ui/RichText.h"

#include "platform/Env.h"
#include "platform/ui/LinkEvent.h"

namespace platform {

void RichText::setHtmlText(std::string html) {
  htmlText_ = std::move(html);
  plain_ = HtmlText::toPlainText(htmlText_);
  links_ = HtmlText::links(htmlText_);
  invalidateDisplayList();
}

bool RichText::tapLink(std::size_t i) {
  if (i >= links_.size() || !canInteract()) return false;
  const std::string& href = links_[i].href;
  if (href.rfind("event:", 0) == 0) {
    // "event:" is six characters long, so "event:buy" is dispatched as "buy".
    dispatchEvent(LinkEvent(LinkEvent::LINK, href.substr(6), this, true));
  } else if (Env::installed()) {
    Env::current().device().opener().openUrl(href);
  }
  return true;
}

}  // namespace platform
