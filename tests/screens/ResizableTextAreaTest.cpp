// The self-sizing text area drops its fixed height at the render after its
// text is set: once, however often the text was set before that render.
#include <gtest/gtest.h>

#include <cmath>

#include "guide/components/ResizableTextArea.h"
#include "support/GuideFixture.h"

namespace {

TEST(ResizableTextArea, OneHeightChangeAtTheNextRender) {
  support::GuideFixture fx(false);
  platform::Env::Scope scope(fx.env);
  guide::ResizableTextArea area("notes");
  area.setHeightInLines(2);
  fx.loop.runUntilIdle();

  area.setText("first");
  area.setHtmlText("<p>second</p><p>third</p>");
  EXPECT_EQ(area.heightInLines(), 2) << "not before the render";
  fx.loop.runUntilIdle();
  EXPECT_TRUE(std::isnan(area.heightInLines()));
  EXPECT_EQ(area.height(), area.contentHeight());

  // No second change is left waiting from the two assignments.
  area.setHeightInLines(3);
  fx.loop.runUntilIdle();
  EXPECT_EQ(area.heightInLines(), 3);

  area.setText("again");
  fx.loop.runUntilIdle();
  EXPECT_TRUE(std::isnan(area.heightInLines()));
}

}  // namespace
