// The deal screen in the sample app: what it shows of a deal and its listing,
// the parts it takes out, and where its buttons lead.
#include <gtest/gtest.h>

#include "guide/business/Bitly.h"
#include "guide/views/DealSingleView.h"
#include "guide/views/ShareTextView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/TextArea.h"
#include "support/AppFixture.h"

namespace {

using platform::Record;
using platform::RecordPtr;

// Fills every field the screen shows, so a test can replace just the one it is about. The two
// dates are written in different forms, and both must come out as month/day/year.
RecordPtr fullDeal() {
  return Record::make({{"OfferID", 9}, {"OfferTitle", "Two For One"}, {"LocationName", "Harbor Inn"},
                       {"OfferDetails", "Second night free"}, {"Disclaimer", "Weekdays only"},
                       {"StartDate", "2013-05-01"}, {"EndDate", "05/31/2013 11:59 PM"},
                       {"OfferPhone", "+1 (504) 555-0123"}, {"URL", "https://book.vel/harbor"}});
}

class DealSingleViewTest : public ::testing::Test {
 protected:
  // The reset is a static call, not tied to this fixture's app, so it is made after each test to
  // keep state from reaching the next one.
  ~DealSingleViewTest() override { guide::Bitly::reset(); }

  // The model is filled before the push because the screen takes its deal and listing from there.
  // Each call adds a screen to the stack, so a loop has to tap back before it opens the next case.
  // A null listing means the deal has none.
  void open(RecordPtr deal, RecordPtr listing) {
    model.selectedDealObject = std::move(deal);
    model.selectedDealLocationObject = std::move(listing);
    nav.pushScreen("DealSingleView");
    fx.driver().settle();
  }
  // The id must name a part of the active screen, as the result of find is dereferenced directly.
  // Parts taken out of view are still found.
  platform::Component& part(const char* id) { return *nav.activeScreen()->find(id); }
  std::string text(const char* id) { return dynamic_cast<platform::Label&>(part(id)).text(); }
  // The ids of the parts shown, in screen order.
  std::vector<std::string> shown() {
    // A part counts only if it is both visible and given room in the layout. The order is that of
    // the list below, so expected lists must follow it too.
    std::vector<std::string> ids;
    for (const char* id : {"titleLabel", "locationLabel", "addressLabel", "detailsLabel", "disclaimerLabel",
                           "datesLabel", "phoneButton", "bookButton", "locationButton", "shareButton"})
      if (part(id).isShown() && part(id).includeInLayout()) ids.push_back(id);
    return ids;
  }

  // Declared first because nav and model are references into the app it owns.
  support::AppFixture fx;
  platform::ScreenNavigator& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  guide::LocationModel& model = fx.model();
  RecordPtr listing = Record::make({{"LocationID", 4242}, {"LocationName1", "Harbor Inn"}, {"Address1", "2 Levee Rd"}});
};

TEST_F(DealSingleViewTest, PartsShownAndTheDateLine) {
  // Has no OfferPhone or URL at all, while Disclaimer is present but empty; both must take the
  // part out. Neither date can be read: one is a word, the other has month 13 and day 45.
  auto bare = Record::make({{"OfferTitle", "Free Pralines"}, {"LocationName", "Harbor Inn"}, {"OfferDetails", "Ask"},
                            {"Disclaimer", ""}, {"StartDate", "soon"}, {"EndDate", "2013-13-45"}});
  const struct {
    const char* what;
    RecordPtr deal, listing;
    std::vector<std::string> shown;
    // An unreadable date becomes empty text but the words around it stay, so two of them give
    // "Available  - " with two spaces in the middle.
    std::string dates;
  } cases[] = {
      {"everything", fullDeal(), listing,
       {"titleLabel", "locationLabel", "addressLabel", "detailsLabel", "disclaimerLabel", "datesLabel", "phoneButton",
        "bookButton", "locationButton", "shareButton"},
       "Available 05/01/2013 - 05/31/2013"},
      {"empty disclaimer, no phone or link, unreadable dates", bare, listing,
       {"titleLabel", "locationLabel", "addressLabel", "detailsLabel", "datesLabel", "locationButton", "shareButton"},
       "Available  - "},
      {"no listing: no address, location or share", fullDeal(), nullptr,
       {"titleLabel", "locationLabel", "detailsLabel", "disclaimerLabel", "datesLabel", "phoneButton", "bookButton"},
       "Available 05/01/2013 - 05/31/2013"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.deal, c.listing);
    EXPECT_EQ(nav.activeScreen()->title(), "Deal");
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(text("titleLabel"), c.deal->get("OfferTitle").asText());
    EXPECT_EQ(text("locationLabel"), "Harbor Inn");
    // Without a listing the address label is taken out, so its text is not checked.
    if (c.listing) {
      EXPECT_EQ(text("addressLabel"), "2 Levee Rd");
    }
    EXPECT_EQ(text("datesLabel"), c.dates);
    ASSERT_TRUE(fx.driver().tap("backButton"));
  }
}

TEST_F(DealSingleViewTest, PhoneAndBookOpenOnlyWhatTheyMay) {
  const struct {
    const char* phone;
    const char* url;
    bool bookable;  // a link that would open nothing takes the book button out
    std::vector<std::string> opened;
  } cases[] = {
      {"+1 (504) 555-0123", "https://book.vel/harbor", true, {"tel:15045550123", "https://book.vel/harbor"}},
      {"Call the desk", "http://book.vel/?a=1", true, {"http://book.vel/?a=1"}},
      {"504", "javascript:alert(1)", false, {"tel:504"}},
      {"504", "file:///etc/passwd", false, {"tel:504"}},
      {"504", "tel:5551234", false, {"tel:504"}},
      {"504", "book.vel/harbor", true, {"tel:504", "http://book.vel/harbor"}},
      {"504", " www.book.vel:8080/early ", true, {"tel:504", "http://www.book.vel:8080/early"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto deal = fullDeal();
    deal->set("OfferPhone", c.phone);
    deal->set("URL", c.url);
    open(deal, listing);
    // The opener's list grows over all cases, so only entries past this count belong to the
    // current one; the second case starts at 2.
    const std::size_t before = fx.device.opener().opened().size();
    ASSERT_TRUE(fx.driver().tap("phoneButton"));
    // Tapping a button that was taken out reports failure, which is how an unusable link shows
    // here.
    EXPECT_EQ(static_cast<bool>(fx.driver().tap("bookButton")), c.bookable);
    const auto& opened = fx.device.opener().opened();
    EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<std::ptrdiff_t>(before), opened.end()), c.opened);
    ASSERT_TRUE(fx.driver().tap("backButton"));
  }
}

TEST_F(DealSingleViewTest, LocationOpensThePlainListingAndShareSharesIt) {
  // An event is left selected on purpose, so that the null check after the tap proves the location
  // button clears it.
  model.selectedEventObject = Record::make({{"headline", "Left Open"}});
  open(fullDeal(), listing);
  ASSERT_TRUE(fx.driver().tap("locationButton"));
  EXPECT_EQ(nav.stackClassNames().back(), "LocationDetailView");
  EXPECT_EQ(model.selectedLocationObject, listing);
  EXPECT_EQ(model.selectedEventObject, nullptr);
  nav.popScreen();
  fx.driver().settle();

  // Made anew from the same model fields.
  EXPECT_EQ(text("titleLabel"), "Two For One");
  ASSERT_TRUE(fx.driver().tap("shareButton"));
  EXPECT_EQ(nav.stackClassNames().back(), "ShareTextView");
  const RecordPtr& data = nav.activeScreen()->data().asRecord();
  ASSERT_NE(data, nullptr);
  // The share screen gets its subject through its data record, with the event entry null because a
  // deal's listing is shared without one.
  EXPECT_EQ(data->get("location").asRecord(), listing);
  EXPECT_TRUE(data->get("event").isNull());
  EXPECT_EQ(nav.activeScreen()->findAs<platform::TextArea>("message")->text(),
            guide::ShareTextView::MESSAGE_OPENING + "Harbor Inn");
}

}  // namespace
