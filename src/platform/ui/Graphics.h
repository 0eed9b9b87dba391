#pragma once
// A drawing surface that keeps what was drawn as a list of commands, in order,
// so the drawing of a skin or renderer can be read back. clear() empties it.
// Colours are 0xRRGGBB; alphas run from 0 to 1; radii are corner radii.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DrawCommand {
  enum class Op {
    LineStyle,          // args: thickness (NaN: no line); color, alpha
    BeginFill,          // color, alpha
    BeginGradientFill,  // colors, alphas; args: angle in degrees (90: top to bottom)
    EndFill,
    MoveTo,             // args: x, y
    LineTo,             // args: x, y
    DrawRect,           // args: x, y, w, h
    DrawRoundRect,      // args: x, y, w, h, radius
    DrawRoundRectComplex,  // args: x, y, w, h, topLeft, topRight, bottomLeft, bottomRight radii
    DrawCircle,         // args: x, y, radius
    DrawText,           // args: x, y, size; color; text; alpha
    DrawImage,          // args: x, y, w, h; text: the picture's source; alpha
  };
  Op op;
  std::vector<double> args;
  std::uint32_t color = 0;
  double alpha = 1;
  std::vector<std::uint32_t> colors;
  std::vector<double> alphas;
  std::string text;

  // e.g. "beginFill(0xFFFFFF, 1)", "drawRoundRect(0, 0, 100, 40, 10)".
  std::string toString() const;
};

class Graphics {
 public:
  void clear() { commands_.clear(); }
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1);
  void beginFill(std::uint32_t color, double alpha = 1);
  void beginGradientFill(std::vector<std::uint32_t> colors, std::vector<double> alphas, double angleDegrees = 90);
  void endFill();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double radius);
  void drawRoundRectComplex(double x, double y, double w, double h, double topLeft, double topRight,
                            double bottomLeft, double bottomRight);
  void drawCircle(double x, double y, double radius);
  void drawText(double x, double y, std::string text, std::uint32_t color = 0, double size = 12, double alpha = 1);
  void drawImage(std::string source, double x, double y, double w, double h, double alpha = 1);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  // Every command's toString(), one a line.
  std::string toString() const;

 private:
  std::vector<DrawCommand> commands_;
};

}  // namespace platform
