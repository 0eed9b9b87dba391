/*
 * Checks the plain-text picture of the interface and the numbered targets that go with it. Screens
 * are registered under a name, an application shows them through a navigator or a split screen,
 * and render() turns the result into text that is compared as a whole. The sample screens hold
 * markup, control characters, disabled and hidden parts, so that each test shows what is printed,
 * what is numbered and what is left out.
 */
#include "platform/ui/TextView.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SplitScreen.h"
#include "platform/ui/TextInput.h"

namespace {

class Row : public uitest::KeyRenderer {
 public:
  Row() : KeyRenderer("LocationName1") {
    setLayout(Layout::Horizontal);
    add<platform::Button>("linkButton");  // nothing listens: the row takes the tap
  }
};

// Shows text from outside as a feed would deliver it.
class FeedScreen : public platform::Screen {
 public:
  FeedScreen() {
    // The title loses its tags and its control character, and prints as "Dining Guide".
    setTitle("Dining <b>Guide</b>\x07");
    hold(header().left().add<platform::Button>("backButton", "Back").onClick([] {}));
    // A disabled control still prints, but with a dash in place of a number, and its target
    // carries the number -1.
    header().right().add<platform::Button>("filterButton", "Filter").setEnabled(false);
    // The escape byte alone is dropped, so the rest of each colour code stays as harmless-looking
    // text such as "[31m". The entity becomes "&", the line break starts a new indented line and
    // the tab becomes a space.
    add<platform::Label>("intro", "\x1b[31mRed\x1b[0m &amp; <i>blue</i>\nsecond\tline");
    add<platform::TextInput>("search").setPrompt("Search");
    add<platform::Slider>("distanceSlider", 0, 5, 5);
    auto& list = add<platform::List>("list");
    list.setItemRenderer([] { return std::make_unique<Row>(); });
    // The literal is split before "Du" because a hex escape takes in every hex digit that follows,
    // and "D" is one. The three bytes before it form a right-to-left override, an invisible
    // character that could reorder the printed line, and the output omits it.
    rows->replaceAll({platform::Record::make({{"LocationName1", "Caf&#233; \xe2\x80\xae" "Du Monde"}}),
                      platform::Record::make({{"LocationName1", "Bar\x7f One"}})});
    list.setDataProvider(rows);
    add<platform::RichText>("popup").setHtmlText("<font face='Arial'><b><a href='event:clickhandler'>Go to Location</a></b></font>");
    add<platform::Label>("hidden", "not shown").setVisible(false);
  }
  // The initialiser here runs before the constructor's body, so the collection exists when the
  // body fills it and gives it to the list.
  std::shared_ptr<platform::RecordList> rows = std::make_shared<platform::RecordList>();
};

class Plain : public platform::Screen {
 public:
  Plain() {
    // With its header hidden, the screen is introduced by its class name between dashes instead of
    // a title between equals signs.
    header().setVisible(false);
    add<platform::Button>("home", "Home");
  }
};

class TextViewTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    platform::ScreenRegistry::add("FeedScreen", [] { return std::make_unique<FeedScreen>(); });
    platform::ScreenRegistry::add("MenuPane", [] { return std::make_unique<Plain>(); });
  }
};

TEST_F(TextViewTest, NumbersWhatCanBeActedOnAndStripsMarkupAndControlCharacters) {
  platform::Application app;
  app.add<platform::ScreenNavigator>("nav", "FeedScreen");
  app.start();
  settle();
  auto snap = platform::TextView::render(app);
  EXPECT_EQ(snap.text,
            "=== Dining Guide ===\n"
            "  left: [1] Back   right: [-] Filter\n"
            "  [31mRed[0m & blue\n"
            "  second line\n"
            "  [2] search: (Search)\n"
            "  [3] distanceSlider: 5 (0 to 5)\n"
            "  [4] Caf\xc3\xa9 Du Monde\n"
            "  [5] Bar One\n"
            "  [6] Go to Location\n");
  using Kind = platform::TextView::Target::Kind;
  std::vector<std::pair<int, Kind>> numbered;
  // Targets follow the printed order. The disabled Filter button keeps its place among them but
  // uses up no number, so the search field after it is 2.
  for (auto& t : snap.targets) numbered.emplace_back(t.number, t.kind);
  EXPECT_THAT(numbered, ::testing::ElementsAre(std::pair{1, Kind::Control}, std::pair{-1, Kind::Control},
                                               std::pair{2, Kind::Input}, std::pair{3, Kind::Slider},
                                               std::pair{4, Kind::Row}, std::pair{5, Kind::Row},
                                               std::pair{6, Kind::Link}));
}

TEST_F(TextViewTest, TheMenuPaneShowsAboveTheContentOnlyWhileItHasAWidth) {
  platform::Application app;
  auto left = std::make_unique<platform::ScreenNavigator>("leftNav", "MenuPane");
  auto right = std::make_unique<platform::ScreenNavigator>("rightNav", "Unbuilt");
  auto& svn = app.add<platform::SplitScreen>("svn", std::move(left), std::move(right));
  // Width 0 is what hides the pane: its screen is built all the same, but neither its heading nor
  // its button is printed.
  svn.first().setWidth(0);
  app.start();
  EXPECT_EQ(platform::TextView::render(app).text, "=== Unbuilt ===\n  (Unbuilt is not built yet)\n");
  // Rendered with no settle() in between, so the view reads the pane's width directly and does not
  // wait for a layout.
  svn.first().setWidth(260);
  EXPECT_EQ(platform::TextView::render(app).text,
            "--- MenuPane ---\n  [1] Home\n=== Unbuilt ===\n  (Unbuilt is not built yet)\n");
}

// A picture prints its offset and scale only when moved or scaled from where
// its layout placed it; the place itself is not printed.
TEST_F(TextViewTest, APictureShowsHowItWasMovedOrScaledNotWhereItWasPlaced) {
  platform::ScreenRegistry::add("Pictures", [] {
    auto screen = std::make_unique<Plain>();
    auto& placed = screen->add<platform::Image>("placed", "assets/placed.png");
    // A position set this way is the layout's placement, so this picture prints its name alone.
    placed.setX(40);
    placed.setY(10);
    auto& moved = screen->add<platform::Image>("moved", "assets/moved.png");
    moved.setX(40);
    // The offset is kept apart from the placement: x is 40, yet the output says 12,-3 and not
    // 52,-3.
    moved.moveBy(12, -3);
    moved.setScaleX(0.5);
    // One changed value brings out the whole suffix, so a picture that was only scaled also prints
    // an offset of 0,0 and its unchanged x scale.
    screen->add<platform::Image>("scaled", "assets/scaled.png").setScaleY(2);
    return screen;
  });
  platform::Application app;
  app.add<platform::ScreenNavigator>("nav", "Pictures");
  app.start();
  settle();
  EXPECT_EQ(platform::TextView::render(app).text,
            "--- Pictures ---\n  [1] Home\n  (placed)\n  (moved) at 12,-3 scale 0.5x1\n  (scaled) at 0,0 scale 1x2\n");
}

}  // namespace
