#pragma once
// One line (or several, split at '\n') of plain text. Font settings are the
// label's styles: "fontFamily", "fontSize" (default 14), "color", "fontWeight"
// ("bold" or "normal").
#include <string>

#include "platform/ui/Component.h"

namespace platform {

class Label : public Component {
 public:
  explicit Label(std::string id = "", std::string text = "") : Component(std::move(id)), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); invalidateDisplayList(); }

  double fontSize() const;
  bool bold() const;
  // A line's height (fontSize x 1.2, rounded) times the lines; 0 when empty.
  double measuredHeight() const override;
  // About half the font size per character of the longest line.
  double measuredWidth() const override;

 private:
  std::string text_;
};

}  // namespace platform
