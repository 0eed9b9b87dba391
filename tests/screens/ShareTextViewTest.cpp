// The share screen in the sample app: the message it composes for a listing
// (with the short link from the shortener) or an event, the share chooser's
// texts, and Clear while the link is still on its way.
#include <gtest/gtest.h>

#include "guide/business/Bitly.h"
#include "guide/views/ShareTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/TextArea.h"
#include "support/AppFixture.h"

namespace {

using guide::ShareTextView;
using platform::Record;
using platform::RecordPtr;

// One answer for every long URL the tests may send.
constexpr const char* kShortener = R"({"statusCode": "OK", "results": {
  "http://www.harborinn.vel": {"shortUrl": "http://vel.mo/h"},
  "https://secure.vel/book": {"shortUrl": "http://vel.mo/s"},
  "http://event.vel": {"shortUrl": "http://vel.mo/e"}}})";

class ShareTextViewTest : public ::testing::Test {
 protected:
  // The answer is in place before any screen opens, because a listing's link is asked for as soon
  // as the share screen composes its message.
  ShareTextViewTest() { fx.serve("/shorten", kShortener); }
  // Bitly is reset by a static call and not through the fixture, so what it holds would otherwise
  // carry over into the next test.
  ~ShareTextViewTest() override { guide::Bitly::reset(); }

  // A null event means that the listing is shared. When both are given, the event decides the
  // message.
  void open(RecordPtr location, RecordPtr event) {
    nav.pushScreen("ShareTextView", ShareTextView::shareData(std::move(location), std::move(event)));
  }
  platform::TextArea& message() { return *nav.activeScreen()->findAs<platform::TextArea>("message"); }

  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
};

TEST_F(ShareTextViewTest, MessageForAListingOrAnEvent) {
  const std::string opening = ShareTextView::MESSAGE_OPENING;
  auto listing = [](const char* name, const char* website) {
    auto r = Record::make({{"LocationName1", name}});
    // A null website leaves the field unset, which is a different case from a field holding an
    // empty text.
    if (website) r->set("WebsiteURL", website);
    return r;
  };
  // The shortener has an answer for this link, so a message without one shows that events are
  // never given a short link.
  auto event = Record::make({{"headline", "Lantern Walk"}, {"link", "http://event.vel"}});
  const struct {
    const char* what;
    RecordPtr location, event;
    std::string composed, final;
  } cases[] = {
      {"bare host: http:// put before it", listing("Harbor Inn", "www.harborinn.vel"), nullptr,
       opening + "Harbor Inn", opening + "Harbor Inn http://vel.mo/h"},
      {"blanks around it dropped first", listing("Harbor Inn", " www.harborinn.vel\n"), nullptr,
       opening + "Harbor Inn", opening + "Harbor Inn http://vel.mo/h"},
      {"another scheme: no link", listing("Harbor Inn", "javascript:alert(1)"), nullptr, opening + "Harbor Inn",
       opening + "Harbor Inn"},
      {"a scheme already: sent as it stands", listing("Quay Hall", "https://secure.vel/book"), nullptr,
       opening + "Quay Hall", opening + "Quay Hall http://vel.mo/s"},
      {"no web site: no link", listing("Levee Bar", nullptr), nullptr, opening + "Levee Bar", opening + "Levee Bar"},
      {"empty web site: no link", listing("Levee Bar", ""), nullptr, opening + "Levee Bar", opening + "Levee Bar"},
      {"event with its listing: headline, no link", listing("Event Hall", "event.vel"), event,
       opening + "Lantern Walk", opening + "Lantern Walk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.location, c.event);
    EXPECT_EQ(nav.activeScreen()->title(), "Share Text View");
    EXPECT_EQ(message().text(), c.composed);
    fx.driver().settle();
    EXPECT_EQ(message().text(), c.final);
    // Leaves the share screen, so that the next case opens its own from the same starting stack.
    ASSERT_TRUE(fx.driver().tap("backButton"));
  }
}

TEST_F(ShareTextViewTest, ShareHandsTheTextsToTheChooser) {
  open(Record::make({{"LocationName1", "Harbor Inn"}, {"WebsiteURL", "www.harborinn.vel"}}), nullptr);
  ASSERT_TRUE(fx.driver().type("subject", "Tonight"));
  ASSERT_TRUE(fx.driver().tap("shareBtn"));
  // A reference to the sheet's own list, so the second share shows up in it without asking again.
  const auto& shared = fx.device.shareSheet().shared();
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].subject, "Tonight");
  // The link is already there without a settle() in this test, as the driver's actions let the
  // pending reply come in.
  EXPECT_EQ(shared[0].message, ShareTextView::MESSAGE_OPENING + "Harbor Inn http://vel.mo/h");
  EXPECT_EQ(shared[0].chooserTitle, "Share:");

  ASSERT_TRUE(fx.driver().tap("clearBtn"));
  ASSERT_TRUE(fx.driver().tap("shareBtn"));
  // Sharing after Clear still reaches the chooser, with both texts empty.
  ASSERT_EQ(shared.size(), 2u);
  EXPECT_EQ(shared[1].subject, "");
  EXPECT_EQ(shared[1].message, "");
}

TEST_F(ShareTextViewTest, ClearBeforeTheLinkArrives) {
  open(Record::make({{"LocationName1", "Harbor Inn"}, {"WebsiteURL", "www.harborinn.vel"}}), nullptr);
  // Tapped on the button itself and not through the driver, which would let the reply arrive
  // first.
  ASSERT_TRUE(nav.activeScreen()->findAs<platform::Button>("clearBtn")->tap());
  EXPECT_EQ(message().text(), "");
  fx.driver().settle();
  // The late link is appended, with its leading space, to whatever the field holds by then, so
  // clearing the field does not cancel it.
  EXPECT_EQ(message().text(), " http://vel.mo/h");
}

}  // namespace
