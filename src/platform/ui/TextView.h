#pragma once
// Prints what the visitor sees: each shown navigator's active screen (the menu
// pane above the content pane while it is shown), its title and header
// buttons, labels, text, pictures, lists with their rows, sliders, inputs, the
// view state, and web panes on the stage. Every control the visitor can act
// on is numbered [N] in print order: buttons, toggles, tappable components,
// list rows, rich-text and web-page links, inputs and sliders; a disabled one
// shows [-] and takes no number. All text passes HtmlText::clean first.
// A map prints its centre, zoom, markers by pop-up title (numbered when a tap
// opens something), route lines and the open pop-up.
#include <string>
#include <vector>

#include "platform/ui/Component.h"

namespace platform {

class Application;
class List;
class RichText;
class WebPane;

class TextView {
 public:
  struct Target {
    enum class Kind { Control, Row, Link, WebLink, Input, Slider };
    Kind kind;
    int number;                 // the [N] printed
    Component* component;       // the control, the list, the rich text; null for a web link
    std::size_t index = 0;      // the row of a list, the link of a rich text or web page
    WebPane* pane = nullptr;    // for a web link
    std::string id;             // the component's id
    std::string label;          // what is printed for it
  };
  struct Snapshot {
    std::string text;
    std::vector<Target> targets;
  };

  static Snapshot render(Application& app);
  // One subtree alone (a screen, a renderer), numbered from 1.
  static Snapshot render(Component& root);
};

}  // namespace platform
