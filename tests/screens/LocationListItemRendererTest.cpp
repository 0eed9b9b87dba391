// One detail-row renderer given rows of each type in turn, as a list reuses it.
#include <gtest/gtest.h>

#include <cmath>

#include "guide/renderers/LocationListItemRenderer.h"
#include "guide/views/DetailRow.h"
#include "support/GuideFixture.h"

namespace {

using guide::DetailRow;
using guide::LocationListItemRenderer;

// One renderer goes through all the rows, so a button, a bold style or a colour left over from the
// row before would show up as a mismatch.
TEST(LocationListItemRendererTest, ReusedRendererMatchesEachRow) {
  support::GuideFixture fx(false);
  // Makes the fixture's environment current. It is declared ahead of the renderer and so outlives
  // it.
  platform::Env::Scope scope(fx.env);
  LocationListItemRenderer renderer;
  renderer.setWidth(300);

  // A null html marks a row that is not a text area, while an empty one marks a text area without
  // text. An unknown type falls back to the default state.
  const struct {
    platform::RecordPtr row;
    const char* state;
    bool linkShown;
    bool bold;
    const char* html;  // the text area's, in the "textarea" state
  } cases[] = {
      {DetailRow::link("Location Website", "www.a.example"), "link", true, true, nullptr},
      {DetailRow::make(DetailRow::TEXTAREA, "caf&eacute; &amp; <b>bar</b>"), "textarea", false, false,
       "caf&#233; &amp; <b>bar</b>"},
      {DetailRow::make(DetailRow::DEFAULT, "CVB Member"), "default", false, false, nullptr},
      {DetailRow::make(DetailRow::TEXTAREA, ""), "textarea", false, false, ""},
      {DetailRow::make("unknown", "Plain"), "default", false, false, nullptr},
      {DetailRow::link("Event Website", "https://b.example"), "link", true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row->get("text").asText());
    renderer.setData(c.row);
    renderer.validateNow();
    EXPECT_EQ(renderer.currentState(), c.state);
    EXPECT_EQ(renderer.linkButton().isShown(), c.linkShown);
    const bool textarea = c.html != nullptr;
    EXPECT_EQ(renderer.textArea().isShown(), textarea);
    EXPECT_EQ(renderer.textLabel().isShown(), !textarea);
    EXPECT_EQ(renderer.textLabel().bold(), c.bold);
    // The link colour and the bold style go together, so one flag serves for both.
    EXPECT_EQ(renderer.textLabel().getStyle("color").toNumber().value_or(0) == LocationListItemRenderer::LINK_COLOR,
              c.bold);
    if (textarea) {
      // Named entities become numeric ones, &eacute; turning into &#233;, while &amp; and the tags
      // are kept.
      EXPECT_EQ(renderer.textArea().htmlText(), c.html);
      // The renderer is 300 wide, and the text area takes 20 less.
      EXPECT_EQ(renderer.textArea().width(), 280);
      EXPECT_EQ(renderer.textArea().height(), renderer.textArea().contentHeight());
      // Not a number means that no line count is set, which leaves the height to follow the
      // content.
      EXPECT_TRUE(std::isnan(renderer.textArea().heightInLines()));
    } else {
      EXPECT_EQ(renderer.textLabel().text(), c.row->get("text").asText());
    }
  }
  // The renderer still holds the last row of the table, a link whose address already has a scheme
  // and is opened unchanged.
  ASSERT_TRUE(renderer.linkButton().isShown());
  ASSERT_TRUE(renderer.linkButton().tap());
  EXPECT_EQ(fx.device.opener().opened().back(), "https://b.example");
}

}  // namespace
