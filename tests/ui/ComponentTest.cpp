/*
 * Checks the behaviour that components share: view states, effects on state changes, inherited
 * styles, what can be tapped, and layout passes. Each test builds a small tree of its own and acts
 * on it through the public calls. Time and drawing move only when a test calls loop.advance or
 * settle, so each result can be checked just before and just after it is due. Default styles are
 * shared by all components, so a test that sets them must clear them again.
 */
#include "platform/ui/Component.h"

#include <gmock/gmock.h>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Group.h"
#include "platform/ui/Label.h"

namespace {

class ComponentTest : public uitest::UiFixture {};

TEST_F(ComponentTest, ViewStatesDecideWhatIsShownAndEnterRunsTheirValues) {
  platform::Group screen("screen");
  auto& list = screen.add<platform::Label>("list", "rows");
  auto& empty = screen.add<platform::Group>("emptyResultsGroup");
  auto& message = empty.add<platform::Label>("emptyResultsLabel", "Nothing here");
  // Neither state sets -1, so finding 320 below proves that a callback ran.
  double width = -1;
  screen.addState("default", [&] { width = 320; });
  screen.addState("noResults", [&] { width = 0; });
  list.includeIn({"default"});
  empty.includeIn({"noResults"});
  int changes = 0;
  auto sub = screen.addEventListener(platform::Component::CURRENT_STATE_CHANGE, [&](const platform::Event&) { ++changes; });

  EXPECT_EQ(width, 320);  // the first state is entered when added
  EXPECT_TRUE(list.isShownOnScreen());
  // The label has no state rule of its own; it is hidden because the group around it is.
  EXPECT_FALSE(message.isShownOnScreen());

  screen.setCurrentState("noResults");
  EXPECT_EQ(width, 0);
  EXPECT_FALSE(list.isShownOnScreen());
  EXPECT_TRUE(message.isShownOnScreen());

  screen.setCurrentState("noResults");  // already there
  screen.setCurrentState("nonesuch");   // unknown
  EXPECT_EQ(screen.currentState(), "noResults");
  // The listener was added after the first state had been entered, and neither the repeated nor
  // the unknown name counts, which leaves the one real switch.
  EXPECT_EQ(changes, 1);
}

TEST_F(ComponentTest, AStateTransitionsEffectsReportTheirEndAfterTheirDuration) {
  platform::Group app;
  app.addState("default");
  app.addState("menu");
  auto resize = std::make_shared<platform::Effect>("resize", 200);
  std::vector<std::string> heard;
  auto start = resize->addEventListener(platform::Effect::EFFECT_START, [&](const platform::Event&) { heard.push_back("start"); });
  auto end = resize->addEventListener(platform::Effect::EFFECT_END, [&](const platform::Event&) { heard.push_back("end"); });
  app.addTransition({"default", "menu", {resize}});

  app.setCurrentState("menu");
  EXPECT_THAT(heard, ::testing::ElementsAre("start"));
  // The effect lasts 200 ms: at 199 it must still be running, and the one further millisecond ends
  // it.
  loop.advance(199);
  EXPECT_THAT(heard, ::testing::ElementsAre("start"));
  loop.advance(1);
  EXPECT_THAT(heard, ::testing::ElementsAre("start", "end"));

  app.setCurrentState("default");  // no transition for this direction
  loop.advance(500);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ComponentTest, StylesComeFromTheComponentItsAncestorsOrTheDefaults) {
  platform::Component::setDefaultStyle("backgroundAlpha", 1.0);
  platform::Group list;
  auto& row = list.add<platform::Group>();
  list.setStyle("cornerRadius", 10);
  row.setStyle("selectionColor", 0xFFFFFF);
  // Each lookup ends at a different place: cornerRadius at the parent, selectionColor at the row
  // itself, backgroundAlpha at the defaults, and downColor nowhere, which gives null.
  EXPECT_EQ(row.getStyle("cornerRadius").asInt(), 10);
  EXPECT_EQ(row.getStyle("selectionColor").asInt(), 0xFFFFFF);
  EXPECT_EQ(row.getStyle("backgroundAlpha").asReal(), 1.0);
  EXPECT_TRUE(row.getStyle("downColor").isNull());
  platform::Component::clearDefaultStyles();
}

TEST_F(ComponentTest, OnlyAShownEnabledButtonCanBeTapped) {
  platform::Group root;
  auto& panel = root.add<platform::Group>();
  auto& button = panel.add<platform::Button>("apply", "Apply");
  int taps = 0;
  auto sub = button.onClick([&] { ++taps; });
  EXPECT_TRUE(button.tap());
  // Each condition is broken alone and restored before the next, so every refused tap has a single
  // cause.
  panel.setEnabled(false);
  EXPECT_FALSE(button.tap());
  panel.setEnabled(true);
  panel.setWidth(0);  // a pane with no width hides what it holds
  EXPECT_FALSE(button.tap());
  panel.clearExplicitWidth();
  button.setAlpha(0);
  EXPECT_FALSE(button.tap());
  EXPECT_EQ(taps, 1);
}

TEST_F(ComponentTest, ALayoutPassRunsOnTheLoopAndThenTheNextRenderListeners) {
  // Draws from the size it is given and counts its passes, so the test sees both how often and
  // with what size it was laid out.
  struct Drawn : platform::Component {
    void updateDisplayList(double w, double h) override {
      graphics().clear();
      graphics().beginFill(0x4588C5, 1);
      graphics().drawRoundRect(0, 0, w, h, 10);
      graphics().endFill();
      ++passes;
    }
    int passes = 0;
  } c;
  c.setWidth(100);
  c.setHeight(40);
  int renders = 0;
  auto sub = platform::Component::onNextRender([&] { ++renders; });
  // Setting the size only asks for a pass; nothing is drawn until the loop runs.
  EXPECT_EQ(c.passes, 0);
  settle();
  EXPECT_EQ(c.passes, 1);  // two changes, one pass
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(c.graphics().toString(), "beginFill(0x4588C5, 1)\ndrawRoundRect(0, 0, 100, 40, 10)\nendFill()\n");
  c.invalidateDisplayList();
  settle();
  // The second pass does not call the listener again, although sub is still held.
  EXPECT_EQ(renders, 1);  // once only
}

}  // namespace
