/*
 * Prints a component tree as indented text and numbers the things a visitor can act on, keeping a
 * target for each number. A Printer walks the tree: block() gives a component lines of its own,
 * while inlineOf() squeezes it into one string for a row, a header or a tile. Both record targets
 * through mark(), so the order of the calls is the order of the numbers, and a container has to be
 * marked before its contents. One Printer serves a whole snapshot, which keeps its numbers
 * distinct, and finish() then moves the targets out of it.
 */
#include "platform/ui/TextView.h"

#include "platform/map/MapComponent.h"
#include "platform/map/MapMarker.h"
#include "platform/map/RouteLine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/HtmlText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TileLayout.h"
#include "platform/ui/TextArea.h"
#include "platform/ui/ToggleButton.h"
#include "platform/ui/WebPane.h"

namespace platform {
namespace {

using Target = TextView::Target;

// Empty parts are skipped together with their separator, so a hidden component leaves no gap: "a",
// "" and "b" joined with " | " give "a | b".
std::string joinParts(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (auto& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

// Takes the last path segment without query, fragment or extension: "img/map.png?v=2" gives
// "(map)". A leading dot is not taken as the start of an extension, and a source that ends in a
// slash is shown whole.
std::string pictureName(const std::string& source) {
  std::string name = source.substr(source.find_last_of('/') == std::string::npos ? 0 : source.find_last_of('/') + 1);
  name = name.substr(0, name.find_first_of("?#"));
  auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return "(" + HtmlText::cleanLine(name.empty() ? source : name) + ")";
}

std::string numberText(double v) { return Value(v).toText(); }

// " at X,Y scale SXxSY" for a picture moved or scaled from where it was placed.
std::string transformText(const Image& image) {
  if (image.offsetX() == 0 && image.offsetY() == 0 && image.scaleX() == 1 && image.scaleY() == 1) return {};
  return " at " + numberText(image.offsetX()) + "," + numberText(image.offsetY()) + " scale " + numberText(image.scaleX()) + "x" +
         numberText(image.scaleY());
}

class Printer {
 public:
  std::vector<std::string> lines;
  std::vector<Target> targets;

  // "[N]" for a target the visitor can act on now, "[-]" for a disabled one.
  // Without numbering (a row's label), nothing is recorded.
  std::string mark(Target t, bool usable, bool numbering) {
    if (!numbering) return {};
    // Disabled targets are stored as well, with -1, but use up no number, so the printed numbers
    // run on without gaps.
    t.number = usable ? next_++ : -1;
    targets.push_back(std::move(t));
    return usable ? "[" + std::to_string(targets.back().number) + "] " : "[-] ";
  }

  // Empty text adds no line, which lets callers pass on the result of a hidden component without
  // testing it.
  void line(int indent, const std::string& text) {
    if (!text.empty()) lines.push_back(std::string(static_cast<std::size_t>(indent), ' ') + text);
  }

  // The order of the tests matters. Navigators and screens come before the general walk over
  // children, which would also print covered screens and repeat the header. A TextArea is a
  // TextInput too, so it must be caught before isLeaf() puts it on a single line.
  void block(Component& c, int indent) {
    if (!c.isShown()) return;
    if (auto* nav = dynamic_cast<ScreenNavigator*>(&c)) return navigator(*nav, indent);
    if (auto* s = dynamic_cast<Screen*>(&c)) return screen(*s, indent);
    if (auto* l = dynamic_cast<List*>(&c)) return list(*l, indent);
    if (auto* m = dynamic_cast<MapComponent*>(&c)) return map(*m, indent);
    if (auto* area = dynamic_cast<TextArea*>(&c)) {
      std::string text = HtmlText::clean(area->text());
      if (area->editable()) {
        line(indent, control(c, Target::Kind::Input, true) + area->id() + ":");
        // An editable area has its numbered id on one line and its text set in below it; a
        // read-only one prints just the text.
        indent += 2;
      }
      multiline(indent, text);
      return;
    }
    // A horizontal group becomes one line unless a direct child is a navigator, screen or list. On
    // one line a list would shrink to its row count, and a SplitScreen, itself a horizontal group,
    // would lose the layout of its panes.
    if (auto* g = dynamic_cast<Group*>(&c); g && g->layout() == Group::Layout::Horizontal && !isContainerOfBlocks(c)) {
      line(indent, inlineOf(c, true));
      return;
    }
    if (auto* g = dynamic_cast<Group*>(&c); g && g->layout() == Group::Layout::Tile && !isContainerOfBlocks(c)) {
      TileLayout tiles = g->tiles();
      std::vector<std::string> cells;
      // A hidden cell still adds an empty string, so the later cells keep their index and with it
      // their column.
      for (Component* cell : tiles.cells()) cells.push_back(inlineOf(*cell, true));
      tileLines(indent, tiles, cells);
      return;
    }
    if (auto* label = dynamic_cast<Label*>(&c)) return multiline(indent, HtmlText::clean(label->text()));
    if (auto* rich = dynamic_cast<RichText*>(&c)) return multiline(indent, richText(*rich, true));
    if (isLeaf(c)) {
      line(indent, inlineOf(c, true));
      return;
    }
    // A tappable container stays on one line, so that its contents are read together with its
    // number.
    if (c.isTappable()) {
      line(indent, inlineOf(c, true));
      return;
    }
    // A plain container prints nothing of its own and adds no indent.
    for (auto& child : c.children()) block(*child, indent);
  }

  // Gives the component as a single string. With numbering off it yields a plain label: no marks,
  // no targets and no picture names, which is how list() gets the label of a row.
  std::string inlineOf(Component& c, bool numbering) {
    if (!c.isShown()) return {};
    // Tested before Button, so a toggle shows its state even if it is a Button as well.
    if (auto* toggle = dynamic_cast<ToggleButton*>(&c))
      return control(c, Target::Kind::Control, numbering) + HtmlText::cleanLine(toggle->tapLabel()) +
             (toggle->selected() ? " (on)" : " (off)");
    if (auto* button = dynamic_cast<Button*>(&c)) {
      // Inside a row, a button that nothing listens to passes its tap to the row.
      if (inRow_ > 0 && !button->hasEventListener(Component::CLICK)) return HtmlText::cleanLine(button->label());
      // The picture name stands in only for a missing label.
      std::string icon = button->label().empty() && !button->icon().empty() && numbering ? " " + pictureName(button->icon()) : "";
      std::string text = control(c, Target::Kind::Control, numbering) + HtmlText::cleanLine(button->tapLabel()) + icon;
      // What the button shows inside it (a tile's picture).
      std::vector<std::string> inside;
      for (auto& child : c.children()) inside.push_back(inlineOf(*child, numbering));
      std::string extra = joinParts(inside, " ");
      return extra.empty() ? text : text + " " + extra;
    }
    if (auto* input = dynamic_cast<TextInput*>(&c)) {
      std::string shown = input->text().empty() ? "(" + HtmlText::cleanLine(input->prompt()) + ")" : "\"" + HtmlText::cleanLine(input->text()) + "\"";
      // Read-only input is plain text, with no number and no quotes.
      if (!input->editable()) return HtmlText::cleanLine(input->text());
      return control(c, Target::Kind::Input, numbering) + input->id() + ": " + shown;
    }
    if (auto* slider = dynamic_cast<Slider*>(&c))
      return control(c, Target::Kind::Slider, numbering) + slider->id() + ": " + numberText(slider->value()) + " (" +
             numberText(slider->minimum()) + " to " + numberText(slider->maximum()) + ")";
    if (auto* label = dynamic_cast<Label*>(&c)) return oneLine(HtmlText::clean(label->text()));
    if (auto* rich = dynamic_cast<RichText*>(&c)) return oneLine(richText(*rich, numbering));
    if (auto* image = dynamic_cast<Image*>(&c)) {
      std::string pic = image->source().empty() || !numbering ? "" : pictureName(image->source()) + transformText(*image);
      // A tappable picture without a source still needs something to be known by, so its id is
      // printed.
      if (image->isTappable()) return control(c, Target::Kind::Control, numbering) + (pic.empty() ? image->id() : pic);
      return pic;
    }
    // Rows are not opened here, so they get no numbers when a list sits inside a single line.
    if (auto* l = dynamic_cast<List*>(&c)) return l->rowCount() ? "(list of " + std::to_string(l->rowCount()) + ")" : "";
    std::vector<std::string> parts;
    auto* g = dynamic_cast<Group*>(&c);
    bool across = g && g->layout() == Group::Layout::Horizontal;
    // Marked before the loop over the children, so the container's number is lower than those
    // inside it, as in "[3] Name  [4] Delete".
    std::string prefix = c.isTappable() ? control(c, Target::Kind::Control, numbering) : "";
    for (auto& child : c.children()) parts.push_back(inlineOf(*child, numbering));
    std::string body = joinParts(parts, across ? "  " : " | ");
    // Without this a tappable container with nothing to show would print a bare number.
    if (!prefix.empty() && body.empty()) body = c.id();
    return prefix + body;
  }

 private:
  int next_ = 1;
  // Above zero while list() renders a row. It is a counter rather than a flag, so nested rows
  // would not end the outer one early.
  int inRow_ = 0;

  static bool isLeaf(Component& c) {
    return dynamic_cast<Button*>(&c) || dynamic_cast<TextInput*>(&c) || dynamic_cast<Slider*>(&c) ||
           dynamic_cast<Image*>(&c);
  }

  // Looks at direct children only; a list deeper down does not count.
  static bool isContainerOfBlocks(Component& c) {
    for (auto& child : c.children())
      if (dynamic_cast<ScreenNavigator*>(child.get()) || dynamic_cast<Screen*>(child.get()) ||
          dynamic_cast<List*>(child.get()))
        return true;
    return false;
  }

  static std::string oneLine(std::string text) {
    std::string out;
    for (char ch : text) {
      if (ch == '\n') out += " / ";
      else out += ch;
    }
    return out;
  }

  // The number is left at 0 here and set by mark(). The label falls back to the id when the
  // component has no tap label.
  std::string control(Component& c, Target::Kind kind, bool numbering) {
    Target t{kind, 0, &c, 0, nullptr, c.id(), HtmlText::cleanLine(c.tapLabel().empty() ? c.id() : c.tapLabel())};
    return mark(std::move(t), c.canInteract(), numbering);
  }

  // Each row of tiles on one line.
  void tileLines(int indent, const TileLayout& tiles, const std::vector<std::string>& cells) {
    std::vector<std::string> row;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      row.push_back(cells[i]);
      // Breaks after the last column and also after the last cell, so a short final row is
      // printed: 5 cells in 3 columns give lines of 3 and 2.
      if (tiles.column(i) + 1 == tiles.columns() || i + 1 == cells.size()) {
        line(indent, joinParts(row, "  "));
        row.clear();
      }
    }
  }

  void multiline(int indent, const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // Blank lines vanish here, since line() ignores empty text.
      line(indent, text.substr(start, end - start));
      start = end + 1;
    }
  }

  // The field's plain text with each link's text preceded by its number.
  std::string richText(RichText& rich, bool numbering) {
    std::string text = HtmlText::clean(rich.text());
    // The search resumes behind the previous link, so equal link texts match one after the other.
    // In "see here or here" the first mark goes in at 4, giving "see [1] here or here"; the cursor
    // moves to 4 + 4 + 4 = 12 and the second "here" is found at 16.
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < rich.links().size(); ++i) {
      std::string linkText = HtmlText::cleanLine(rich.links()[i].text);
      Target t{Target::Kind::Link, 0, &rich, i, nullptr, rich.id(), linkText};
      std::string m = mark(std::move(t), rich.canInteract(), numbering);
      auto at = linkText.empty() ? std::string::npos : text.find(linkText, cursor);
      if (at == std::string::npos) {
        // A link whose text is empty or not found is added at the end so that it can still be
        // chosen. The cursor then stands at the end, so the links after it are appended as well.
        text += (text.empty() ? "" : " ") + m + linkText;
        cursor = text.size();
      } else {
        text.insert(at, m);
        cursor = at + m.size() + linkText.size();
      }
    }
    return text;
  }

  void navigator(ScreenNavigator& nav, int indent) {
    // Only the active screen is printed, so nothing on a covered one gets a number.
    if (Screen* s = nav.activeScreen()) screen(*s, indent);
    else line(indent, "(" + (nav.id().empty() ? std::string("navigator") : nav.id()) + " is empty)");
  }

  void screen(Screen& s, int indent) {
    const ScreenHeader& header = s.header();
    std::string title = HtmlText::cleanLine(s.title());
    // The frame tells the two cases apart: dashes with the class name when the header is hidden,
    // equals signs with the title when it is shown.
    if (!header.isShown()) line(indent, "--- " + s.className() + " ---");
    else line(indent, "=== " + (title.empty() ? "(" + s.className() + ")" : title) + " ===");
    if (header.isShown()) {
      std::vector<std::string> left, right;
      for (auto& c : header.left().children()) left.push_back(inlineOf(*c, true));
      // The navigator's default content is used when the left group prints as nothing, which
      // includes a group whose children are all hidden.
      if (joinParts(left, "").empty())
        if (auto* nav = s.navigator(); nav && nav->defaultLeftContent()) left = {inlineOf(*nav->defaultLeftContent(), true)};
      for (auto& c : header.right().children()) right.push_back(inlineOf(*c, true));
      std::string l = joinParts(left, "  "), r = joinParts(right, "  ");
      std::string h;
      if (!l.empty()) h += "left: " + l;
      if (!r.empty()) h += (h.empty() ? "" : "   ") + std::string("right: ") + r;
      if (!h.empty()) line(indent + 2, h);
    }
    // The first state counts as the normal one and goes unmentioned. The empty test has to come
    // first, because front() needs an element.
    if (!s.states().empty() && s.currentState() != s.states().front()) line(indent + 2, "(state: " + s.currentState() + ")");
    // The header is a child of the screen too and was printed above, so it is skipped to avoid
    // numbering its buttons twice.
    for (auto& child : s.children())
      if (child.get() != &header) block(*child, indent + 2);
  }

  // Centre and zoom, each marker by its pop-up title (numbered when a tap
  // does something), route lines, then the open pop-up.
  void map(MapComponent& m, int indent) {
    auto at = [](const GeoPoint& p) { return numberText(p.lat) + ", " + numberText(p.lng); };
    line(indent, "map" + (m.id().empty() ? std::string() : " " + m.id()) + ": centre " + at(m.center()) + ", zoom " +
                     std::to_string(m.zoom()));
    for (auto& shape : m.shapes()) {
      if (auto* marker = dynamic_cast<MapMarker*>(shape.get())) {
        std::string title = HtmlText::cleanLine(marker->tapLabel());
        std::string shown = title.empty() ? "(marker at " + at(marker->position()) + ")" : title;
        if (!marker->isTappable()) {
          line(indent + 2, shown);
          continue;
        }
        Target t{Target::Kind::Control, 0, marker, 0, nullptr, marker->id(), title.empty() ? shown : title};
        // Both the map and the marker must be usable for a number; otherwise the marker shows
        // "[-]".
        line(indent + 2, mark(std::move(t), m.canInteract() && marker->enabled(), true) + shown);
      } else if (auto* route = dynamic_cast<RouteLine*>(shape.get())) {
        line(indent + 2, "(route line through " + std::to_string(route->points().size()) + " points)");
      }
    }
    if (!m.popup().isShown()) return;
    line(indent + 2, "pop-up:");
    for (auto& child : m.popup().children()) block(*child, indent + 4);
  }

  // Each row is rendered twice: first without numbering, to get the label stored in its target,
  // then with numbering, for the printed line. The row is marked between the two, so its number
  // comes before those of the buttons inside it.
  void list(List& l, int indent) {
    if (l.rowCount() == 0) {
      line(indent, "(no rows)");
      return;
    }
    const bool tiled = l.layout() == List::Layout::Tile;
    std::vector<std::string> cells;
    for (RowRenderer* r : l.renderers()) {
      if (!r->isShown()) continue;
      auto index = static_cast<std::size_t>(r->itemIndex());
      // Covers both passes, so a button without a click listener prints as plain text in the label
      // and in the line alike.
      ++inRow_;
      Target t{Target::Kind::Row, 0, &l, index, nullptr, l.id(), inlineOf(*r, false)};
      if (t.label.empty()) t.label = "row " + std::to_string(index + 1);
      // Copied because the target is moved away on the next line, while the label may still be
      // needed as the text of a row that shows nothing.
      std::string label = t.label;
      std::string m = mark(std::move(t), l.canInteract(), true);
      std::string shown = inlineOf(*r, true);
      --inRow_;
      std::string text = m + (shown.empty() ? label : shown);
      if (!tiled) line(indent, text);
      else if (r->includeInLayout()) cells.push_back(std::move(text));
    }
    if (tiled) tileLines(indent, l.tiles(), cells);
    std::size_t first = l.firstVisibleRow(), shownRows = l.renderers().size();
    // Printed when fewer renderers than rows exist: 5 renderers from index 4 in a list of 20 give
    // "(rows 5 to 9 of 20)".
    if (shownRows < l.rowCount())
      line(indent, "(rows " + std::to_string(first + 1) + " to " + std::to_string(first + shownRows) + " of " +
                       std::to_string(l.rowCount()) + ")");
  }

 public:
  void webPane(WebPane& pane, int indent) {
    std::string title = HtmlText::cleanLine(pane.title());
    line(indent, "[web page] " + (title.empty() ? std::string() : title + "  ") + "<" + HtmlText::cleanLine(pane.location()) + ">");
    if (pane.loading()) line(indent + 2, "(loading)");
    int shown = 0;
    std::string text = HtmlText::clean(pane.text());
    std::size_t start = 0;
    // At most 30 lines of the page are taken. Blank ones count towards the limit although line()
    // does not print them.
    while (start < text.size() && shown < 30) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      line(indent + 2, text.substr(start, end - start));
      ++shown;
      start = end + 1;
    }
    // Text left over after the loop means the limit was reached, and the dots show that the page
    // goes on.
    if (start < text.size()) line(indent + 2, "...");
    for (std::size_t i = 0; i < pane.links().size(); ++i) {
      std::string label = HtmlText::cleanLine(pane.links()[i].text);
      // A page link has no component, so its target carries the pane and the link's index instead.
      Target t{Target::Kind::WebLink, 0, nullptr, i, &pane, "", label};
      line(indent + 2, mark(std::move(t), true, true) + "link: " + (label.empty() ? HtmlText::cleanLine(pane.links()[i].href) : label));
    }
  }
};

// Moves the targets out, so the Printer must not be used for marking afterwards.
TextView::Snapshot finish(Printer& p) {
  TextView::Snapshot s;
  for (auto& l : p.lines) s.text += l + "\n";
  s.targets = std::move(p.targets);
  return s;
}

}  // namespace

TextView::Snapshot TextView::render(Application& app) {
  Printer p;
  if (!app.states().empty() && app.currentState() != app.states().front())
    p.line(0, "(application state: " + app.currentState() + ")");
  for (auto& child : app.children()) p.block(*child, 0);
  // Web panes belong to the stage, not the tree, so they need a pass of their own. They share the
  // Printer, and their links carry on the numbering.
  for (WebPane* pane : app.stage().webPanes())
    if (pane->isShown()) p.webPane(*pane, 0);
  return finish(p);
}

// Renders one subtree with its own numbering from 1, so its numbers do not match those of a
// snapshot of the whole application.
TextView::Snapshot TextView::render(Component& root) {
  Printer p;
  p.block(root, 0);
  return finish(p);
}

}  // namespace platform
