#pragma once
// A single-line editable text. The visitor's typing (typeText) replaces the
// text and dispatches CHANGE; setText() changes it without a notice.
#include <string>

#include "platform/ui/Component.h"

namespace platform {

class TextInput : public Component {
 public:
  static inline const std::string CHANGE = "change";

  explicit TextInput(std::string id = "", std::string text = "") : Component(std::move(id)), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  virtual void setText(std::string text) { text_ = std::move(text); invalidateDisplayList(); }
  const std::string& prompt() const { return prompt_; }
  void setPrompt(std::string p) { prompt_ = std::move(p); }
  bool editable() const { return editable_; }
  void setEditable(bool e) { editable_ = e; }

  // As the visitor types: false (nothing changes) when not editable, disabled
  // or not shown on screen.
  bool typeText(std::string text);

 private:
  std::string text_;
  std::string prompt_;
  bool editable_ = true;
};

}  // namespace platform
