/*
 * Records drawing calls as DrawCommand values and prints them back as text. Each drawing method of
 * Graphics appends one command, with its plain numbers in args in the order in which
 * DrawCommand::toString() reads them, so a change to one side needs the same change in the other.
 * Values are stored as given, without range checks, and number() and hex() give them a fixed
 * spelling when printed.
 */
#include "platform/ui/Graphics.h"

#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// Keeps six significant digits: 0.5 prints as "0.5", 100 as "100" and 1234567 as "1.23457e+06".
// NaN is spelled here because printf's spelling of it varies between platforms.
std::string number(double v) {
  if (std::isnan(v)) return "NaN";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Pads to six digits, so 0xFF prints as "0x0000FF". A value above 0xFFFFFF prints with up to eight
// digits, which still fits the buffer.
std::string hex(std::uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%06X", static_cast<unsigned>(c));
  return buf;
}

const char* name(DrawCommand::Op op) {
  // With no default case, a compiler can warn when a new Op has no name here.
  switch (op) {
    case DrawCommand::Op::LineStyle: return "lineStyle";
    case DrawCommand::Op::BeginFill: return "beginFill";
    case DrawCommand::Op::BeginGradientFill: return "beginGradientFill";
    case DrawCommand::Op::EndFill: return "endFill";
    case DrawCommand::Op::MoveTo: return "moveTo";
    case DrawCommand::Op::LineTo: return "lineTo";
    case DrawCommand::Op::DrawRect: return "drawRect";
    case DrawCommand::Op::DrawRoundRect: return "drawRoundRect";
    case DrawCommand::Op::DrawRoundRectComplex: return "drawRoundRectComplex";
    case DrawCommand::Op::DrawCircle: return "drawCircle";
    case DrawCommand::Op::DrawText: return "drawText";
    case DrawCommand::Op::DrawImage: return "drawImage";
  }
  return "?";
}

}  // namespace

// Ops that carry a colour, alpha or text have their own case. The args.at() calls throw
// std::out_of_range for a command built by hand with too few args.
std::string DrawCommand::toString() const {
  std::vector<std::string> parts;
  switch (op) {
    case Op::LineStyle:
      parts = {number(args.at(0)), hex(color), number(alpha)};
      break;
    case Op::BeginFill:
      parts = {hex(color), number(alpha)};
      break;
    case Op::BeginGradientFill: {
      std::string cs = "[", as = "[";
      for (std::size_t i = 0; i < colors.size(); ++i) cs += (i ? ", " : "") + hex(colors[i]);
      for (std::size_t i = 0; i < alphas.size(); ++i) as += (i ? ", " : "") + number(alphas[i]);
      parts = {cs + "]", as + "]", number(args.at(0))};
      break;
    }
    case Op::DrawText:
      parts = {number(args.at(0)), number(args.at(1)), "\"" + text + "\"", hex(color), number(args.at(2))};
      // Alpha is printed when it differs from 1, so opaque text reads drawText(5, 8, "Hi",
      // 0x000000, 12) and half-transparent text ends in ", 0.5)".
      if (alpha != 1) parts.push_back(number(alpha));
      break;
    case Op::DrawImage:
      parts = {"\"" + text + "\""};
      for (double a : args) parts.push_back(number(a));
      if (alpha != 1) parts.push_back(number(alpha));
      break;
    default:
      // Prints the args alone, so endFill, which has none, gives "endFill()". A new op with a
      // colour or text needs its own case, or these are missing from the output.
      for (double a : args) parts.push_back(number(a));
  }
  std::string out = name(op);
  out += "(";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
  return out + ")";
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  // The braces fill the fields by position: op, args, color, alpha, colors, alphas, text.
  // Reordering the struct's fields means changing every push_back here.
  commands_.push_back({DrawCommand::Op::LineStyle, {thickness}, color, alpha, {}, {}, {}});
}
void Graphics::beginFill(std::uint32_t color, double alpha) {
  commands_.push_back({DrawCommand::Op::BeginFill, {}, color, alpha, {}, {}, {}});
}
void Graphics::beginGradientFill(std::vector<std::uint32_t> colors, std::vector<double> alphas, double angle) {
  // The 0 and 1 merely fill the single color and alpha fields, which toString() does not print for
  // a gradient.
  commands_.push_back({DrawCommand::Op::BeginGradientFill, {angle}, 0, 1, std::move(colors), std::move(alphas), {}});
}
void Graphics::endFill() { commands_.push_back({DrawCommand::Op::EndFill, {}, 0, 1, {}, {}, {}}); }
void Graphics::moveTo(double x, double y) { commands_.push_back({DrawCommand::Op::MoveTo, {x, y}, 0, 1, {}, {}, {}}); }
void Graphics::lineTo(double x, double y) { commands_.push_back({DrawCommand::Op::LineTo, {x, y}, 0, 1, {}, {}, {}}); }
void Graphics::drawRect(double x, double y, double w, double h) {
  commands_.push_back({DrawCommand::Op::DrawRect, {x, y, w, h}, 0, 1, {}, {}, {}});
}
void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
  commands_.push_back({DrawCommand::Op::DrawRoundRect, {x, y, w, h, radius}, 0, 1, {}, {}, {}});
}
void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl,
                                    double br) {
  commands_.push_back({DrawCommand::Op::DrawRoundRectComplex, {x, y, w, h, tl, tr, bl, br}, 0, 1, {}, {}, {}});
}
void Graphics::drawCircle(double x, double y, double radius) {
  commands_.push_back({DrawCommand::Op::DrawCircle, {x, y, radius}, 0, 1, {}, {}, {}});
}
void Graphics::drawText(double x, double y, std::string text, std::uint32_t color, double size, double alpha) {
  commands_.push_back({DrawCommand::Op::DrawText, {x, y, size}, color, alpha, {}, {}, std::move(text)});
}
void Graphics::drawImage(std::string source, double x, double y, double w, double h, double alpha) {
  commands_.push_back({DrawCommand::Op::DrawImage, {x, y, w, h}, 0, alpha, {}, {}, std::move(source)});
}

std::string Graphics::toString() const {
  std::string out;
  for (auto& c : commands_) out += c.toString() + "\n";
  return out;
}

}  // namespace platform
