/*
 * Drives a small form screen through the text and method interface of platform::Driver and checks
 * what reaches the components. The screen's listeners append a short line to one shared log, so a
 * test compares that log with the commands it gave. The fixture registers the screen, names it as
 * the navigator's first screen and starts the application before a test body runs. Commands go
 * either through typed calls such as tap and slide or through run, which parses a line; the result
 * converts to bool and carries an error text on failure.
 */
#include "platform/ui/Driver.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"

namespace {

// Kept at namespace scope because the registry's factory builds the screen, which leaves the tests
// no handle to it; SetUp clears it so that entries don't leak between tests.
std::vector<std::string> said;

class FormScreen : public platform::Screen {
 public:
  FormScreen() {
    setTitle("Filters");
    // Logs before it navigates, so the entry is there even though the push changes the screen.
    hold(add<platform::Button>("applyFiltersButton", "Apply").onClick([this] {
      said.push_back("apply");
      navigator()->pushScreen("DetailScreen");
    }));
    add<platform::Button>("shareBtn", "Share").setEnabled(false);
    auto& search = add<platform::TextInput>("search");
    hold(search.addEventListener(platform::TextInput::CHANGE, [&search](const platform::Event&) { said.push_back("typed " + search.text()); }));
    auto& slider = add<platform::Slider>("distanceSlider", 0, 5, 5);
    hold(slider.addEventListener(platform::Slider::CHANGE, [&slider](const platform::Event&) {
      said.push_back("slid " + platform::Value(slider.value()).toText());
    }));
    auto& list = add<platform::List>("catsList");
    list.setItemRenderer([] { return std::make_unique<uitest::KeyRenderer>(); });
    rows->replaceAll({platform::Record::make({{"name", "Neighborhood"}}), platform::Record::make({{"name", "Cuisine"}})});
    list.setDataProvider(rows);
    // Logs the zero-based index, whereas the driver counts rows from 1: "row 2" is logged as "row
    // 1".
    hold(list.onClick([&list] { said.push_back("row " + std::to_string(list.selectedIndex())); }));
    auto& picture = add<platform::Image>("picture");
    // One listener serves both gestures, and the type at the front tells them apart: a pinch by
    // 1.5 and 0.25 logs "gesturePinch 0,0 1.5x0.25".
    auto gesture = platform::typed<platform::GestureEvent>([](const platform::GestureEvent& e) {
      said.push_back(e.type() + " " + platform::Value(e.offsetX).toText() + "," + platform::Value(e.offsetY).toText() +
                     " " + platform::Value(e.scaleX).toText() + "x" + platform::Value(e.scaleY).toText());
    });
    hold(picture.addEventListener(platform::GestureEvent::PAN, gesture));
    hold(picture.addEventListener(platform::GestureEvent::PINCH, gesture));
    // The hidden and the disabled picture must fail differently: the first is reported as not
    // being there, the second as disabled.
    add<platform::Image>("hiddenPicture").setVisible(false);
    add<platform::Image>("stillPicture").setEnabled(false);
  }
  // The initializer runs before the constructor's body, which already fills and hands over this
  // list.
  std::shared_ptr<platform::RecordList> rows = std::make_shared<platform::RecordList>();
};

class DriverTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    said.clear();
    // The name has to be registered before the navigator needs it to create its first screen.
    platform::ScreenRegistry::add("FormScreen", [] { return std::make_unique<FormScreen>(); });
    nav = &app.add<platform::ScreenNavigator>("nav", "FormScreen");
    app.start();
  }
  platform::Application app;
  platform::ScreenNavigator* nav = nullptr;
  // Declared after app, which it is built from, so it is also destroyed first.
  platform::Driver d{app};
};

TEST_F(DriverTest, ActsByNumberIdLabelAndRowAsTheVisitorDoes) {
  EXPECT_TRUE(d.type("search", "jazz"));
  // The slider settles on a whole value, so 2.4 is logged as 2.
  EXPECT_TRUE(d.slide("distanceSlider", 2.4));
  EXPECT_TRUE(d.row(2));
  EXPECT_TRUE(d.tap("cuisine"));      // a row by its label, ignoring case
  EXPECT_TRUE(d.run("row 1 catsList"));
  EXPECT_TRUE(d.tap(1));              // [1] is Apply
  EXPECT_THAT(said, ::testing::ElementsAre("typed jazz", "slid 2", "row 1", "row 1", "row 0", "apply"));
  EXPECT_TRUE(d.sees("=== DetailScreen ==="));
  EXPECT_TRUE(d.back());
  EXPECT_TRUE(d.tap("applyFiltersButton"));
  // Two entries, not three, show that back removed the first DetailScreen before the second tap
  // pushed another.
  EXPECT_THAT(nav->stackClassNames(), ::testing::ElementsAre("FormScreen", "DetailScreen"));
}

TEST_F(DriverTest, AFailedCommandSaysWhyAndChangesNothing) {
  struct Case {
    const char* line;
    const char* error;
  };
  // Numbers must be finite and in range: 1e999 overflows a double, and -0 equals zero, which is no
  // valid scale. "position 29.9 -90.1" is well formed, so it gets as far as the sensor, which this
  // test doesn't set.
  const Case cases[] = {
      {"tap Nowhere", "nothing on the screen is called \"Nowhere\""},
      {"tap Share", "\"Share\" is disabled"},
      {"tap 42", "there is no [42] on the screen"},
      {"tap search", "\"search\" is a text field: use type search TEXT"},
      {"row 3", "the list has 2 rows, not a row 3"},
      {"row 1 menuList", "there is no list menuList with rows on the screen"},
      {"type nothing x", "there is no text field nothing on the screen"},
      {"slide distanceSlider far", "usage: slide ID VALUE"},
      {"wait soon", "usage: wait MS"},
      {"position 29.9", "usage: position LAT LNG"},
      {"position 91 200", "usage: position LAT LNG"},
      {"position nan nan", "usage: position LAT LNG"},
      {"position 29.9 -nan", "usage: position LAT LNG"},
      {"position inf 0", "usage: position LAT LNG"},
      {"position 0 -infinity", "usage: position LAT LNG"},
      {"wait 86400001", "wait takes at most 86400000 ms (a day)"},
      {"wait 9223372036854775807", "wait takes at most 86400000 ms (a day)"},
      {"position 29.9 -90.1", "the device has no position sensor"},
      {"back", "there is nothing to go back to"},
      {"menu", "there is no menu button on the screen"},
      {"expect Dining", "not on the screen: Dining"},
      {"pan nowhere 1 1", "there is no nowhere on the screen"},
      {"pan hiddenPicture 1 1", "there is no hiddenPicture on the screen"},
      {"pinch stillPicture 2 2", "stillPicture is disabled"},
      {"pan picture", "usage: pan ID DX DY"},
      {"pan picture 1", "usage: pan ID DX DY"},
      {"pan picture x 1", "usage: pan ID DX DY"},
      {"pan picture 1 2 3", "usage: pan ID DX DY"},
      {"pan picture nan 1", "usage: pan ID DX DY"},
      {"pinch picture 1 inf", "usage: pinch ID SX SY"},
      {"pinch picture 1e999 1", "usage: pinch ID SX SY"},
      {"pinch picture 0 1", "usage: pinch ID SX SY"},
      {"pinch picture 1 -0", "usage: pinch ID SX SY"},
      {"pinch picture -2 1", "usage: pinch ID SX SY"},
      {"pinch picture 1 nan", "usage: pinch ID SX SY"},
      {"dance", "unknown command: dance"},
  };
  // The cases share one driver and screen, so a command that did change something could upset
  // those after it.
  for (auto& c : cases) {
    auto r = d.run(c.line);
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.error, c.error) << c.line;
  }
  EXPECT_TRUE(said.empty());
  // The first screen is still showing, and a comment line counts as success.
  EXPECT_TRUE(d.run("expect Filters"));
  EXPECT_TRUE(d.run("# a comment"));
}

TEST_F(DriverTest, PanAndPinchReachTheShownComponentWithTheirNumbers) {
  EXPECT_TRUE(d.run("pan picture 10 -4.5"));
  // A leading plus sign is accepted, and the offsets a pinch doesn't give stay 0, as a pan's
  // scales stay 1.
  EXPECT_TRUE(d.run("pinch picture 1.5 +0.25"));
  EXPECT_TRUE(d.pan("picture", -0.5, 0));
  EXPECT_THAT(said, ::testing::ElementsAre("gesturePan 10,-4.5 1x1", "gesturePinch 0,0 1.5x0.25", "gesturePan -0.5,0 1x1"));
}

TEST_F(DriverTest, WaitMovesTheManualClockAndPositionFeedsTheSensor) {
  // Without a sensor the position command fails, so it is installed first.
  device.setPositionSensor(std::make_unique<platform::PositionSensor>(loop));
  std::vector<double> heard;
  auto sub = device.positionSensor()->onUpdate([&](double lat, double lng) { heard = {lat, lng}; });
  bool fired = false;
  auto timer = loop.after(250, [&] { fired = true; });
  // Stops 1 ms short of the timer's 250, so that the next wait proves the exact moment it fires.
  EXPECT_TRUE(d.run("wait 249"));
  EXPECT_FALSE(fired);
  EXPECT_TRUE(d.run("wait 1"));
  EXPECT_TRUE(fired);
  // A comma may separate the two numbers as well as a space.
  EXPECT_TRUE(d.run("position 29.95,-90.07"));
  EXPECT_THAT(heard, ::testing::ElementsAre(29.95, -90.07));
}

}  // namespace
