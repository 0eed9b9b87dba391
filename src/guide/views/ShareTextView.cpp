/*
 * Composes a message about the record on the screen and hands it to the device's share sheet.
 * shareData() builds the record that activated() reads. For a listing with a web address,
 * activated() sets the text at once and asks Bitly for a short link, which shortLinkArrived() adds
 * later. complete_ is the one pending subscription; a new activation, the arrival and removal each
 * end it.
 */
#include "guide/views/ShareTextView.h"

#include "guide/business/Bitly.h"
#include "guide/models/LocationModel.h"
#include "guide/utils/LinkOpener.h"
#include "platform/Env.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TextArea.h"
#include "platform/ui/TextInput.h"

namespace guide {

PLATFORM_REGISTER_SCREEN(ShareTextView)

ShareTextView::ShareTextView() {
  setTitle("Share Text View");
  auto& backButton = header().left().add<platform::Button>("backButton", "Back");
  hold(backButton.onClick([this] {
    if (navigator()) navigator()->popScreen();
  }));
  subject_ = &add<platform::TextInput>("subject");
  subject_->setPrompt("Subject");
  message_ = &add<platform::TextArea>("message");
  auto& shareBtn = add<platform::Button>("shareBtn", "Share");
  hold(shareBtn.onClick([this] { share(); }));
  auto& clearBtn = add<platform::Button>("clearBtn", "Clear");
  hold(clearBtn.onClick([this] { clear(); }));
}

platform::Value ShareTextView::shareData(platform::RecordPtr location, platform::RecordPtr event) {
  // A null pointer becomes an empty value, so both keys are present in the record.
  auto orNull = [](platform::RecordPtr r) { return r ? platform::Value(std::move(r)) : platform::Value(); };
  return platform::Value(
      platform::Record::make({{"location", orNull(std::move(location))}, {"event", orNull(std::move(event))}}));
}

void ShareTextView::activated() {
  complete_.reset();  // a link asked for an earlier message does not belong to the new one
  Bitly& bitly = Bitly::getInstance();
  const Settings& settings = LocationModel::getInstance().settings();
  bitly.setLogin(settings.shortenerLogin);
  bitly.setApiKey(settings.shortenerApiKey);

  const platform::RecordPtr& shared = data().asRecord();
  // Without a record the message keeps the text it has.
  if (!shared) return;
  // The event is tested first: when both are given its headline is used and no link is asked for.
  if (const platform::RecordPtr& event = shared->get("event").asRecord()) {
    message_->setText(MESSAGE_OPENING + event->get("headline").toText());
  } else if (const platform::RecordPtr& location = shared->get("location").asRecord()) {
    message_->setText(MESSAGE_OPENING + location->get("LocationName1").toText());
    const auto website = LinkOpener::webAddress(location->get("WebsiteURL").toText());
    if (!website) return;
    // Subscribed before shortenUrl(), so that a reply raised within the call is not missed.
    complete_ = bitly.addEventListener(Bitly::COMPLETE, [this](const platform::Event&) { shortLinkArrived(); });
    bitly.shortenUrl(*website);
  } else {
    message_->setText(MESSAGE_OPENING);
  }
}

void ShareTextView::removed() { complete_.reset(); }

void ShareTextView::shortLinkArrived() {
  const auto& link = Bitly::getInstance().shortUrl();
  // Without a link the message is left alone. The subscription ends either way, so a later
  // COMPLETE does not append a second link.
  if (link) message_->setText(message_->text() + " " + *link);
  complete_.reset();
}

void ShareTextView::share() {
  platform::Env::current().device().shareSheet().share({subject_->text(), message_->text(), CHOOSER_TITLE});
}

void ShareTextView::clear() {
  subject_->setText("");
  message_->setText("");
}

}  // namespace guide
