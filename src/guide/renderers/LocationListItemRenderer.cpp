/*
 * Shows one detail row as a plain label, a bold link with a button, or a text area. setData()
 * fills both text controls whatever the row type; updateDisplayList() then picks the state and
 * sizes the area, and measuredHeight() relies on both results.
 */
#include "guide/renderers/LocationListItemRenderer.h"

#include <algorithm>

#include "guide/utils/LinkOpener.h"
#include "guide/utils/OmbryStringUtil.h"
#include "guide/views/DetailRow.h"

namespace guide {

namespace {
constexpr double kTextAreaInset = 20;
constexpr double kRowPadding = 10;
}  // namespace

LocationListItemRenderer::LocationListItemRenderer() {
  setLayout(Layout::Horizontal);
  textLabel_ = &add<platform::Label>("textLabel");
  linkButton_ = &add<platform::Button>("linkButton", "Open");
  textArea_ = &add<platform::TextArea>("textArea");
  textArea_->setEditable(false);
  // The row is read at click time, so a reused renderer opens the link of the row it shows now.
  hold(linkButton_->onClick([this] { openLink(data()); }));

  textLabel_->includeIn({DetailRow::DEFAULT, DetailRow::LINK});
  linkButton_->includeIn({DetailRow::LINK});
  textArea_->includeIn({DetailRow::TEXTAREA});
  // Undoes the link look, which would otherwise stay on the label when a reused renderer leaves
  // the LINK state.
  auto plainLabel = [this] {
    textLabel_->setStyle("color", platform::Value());
    textLabel_->setStyle("fontWeight", "normal");
  };
  addState(DetailRow::DEFAULT, plainLabel);
  addState(DetailRow::LINK, [this] {
    textLabel_->setStyle("color", static_cast<int>(LINK_COLOR));
    textLabel_->setStyle("fontWeight", "bold");
  });
  addState(DetailRow::TEXTAREA, plainLabel);
}

void LocationListItemRenderer::setData(platform::RecordPtr data) {
  RowRenderer::setData(data);
  std::string text = data ? data->get("text").toText() : std::string();
  // Always replaced, so a reused text area never shows the text of an earlier row.
  textArea_->setHtmlText(text.empty() ? std::string() : OmbryStringUtil::convertEntities(text));
  textLabel_->setText(std::move(text));
}

void LocationListItemRenderer::updateDisplayList(double width, double height) {
  RowRenderer::updateDisplayList(width, height);
  const platform::RecordPtr& row = data();
  const std::string& type = row ? row->get("type").asText() : DetailRow::DEFAULT;
  // A missing row or an unknown type falls back to DEFAULT.
  setCurrentState(hasState(type) ? type : DetailRow::DEFAULT);
  if (currentState() == DetailRow::TEXTAREA) {
    // A width of 320 leaves 300 for the text; widths under 20 give 0, not a negative size.
    double areaWidth = std::max(0.0, width - kTextAreaInset);
    if (textArea_->explicitWidth() != areaWidth) textArea_->setWidth(areaWidth);
    // Read after the width is set, since wrapping decides the content height.
    double areaHeight = textArea_->contentHeight();
    if (textArea_->explicitHeight() != areaHeight) textArea_->setHeight(areaHeight);
  }
}

// A text area 84 high makes a row of 94.
double LocationListItemRenderer::measuredHeight() const {
  if (currentState() == DetailRow::TEXTAREA) return textArea_->height() + kRowPadding;
  return RowRenderer::measuredHeight();
}

bool LocationListItemRenderer::openLink(const platform::RecordPtr& row) {
  if (!row || row->get("type").asText() != DetailRow::LINK) return false;
  return LinkOpener::openWeb(row->get("url").toText());
}

}  // namespace guide
