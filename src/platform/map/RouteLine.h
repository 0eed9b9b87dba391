#pragma once
// A polyline through an ordered list of points, drawn in one colour at one
// opacity and thickness for the whole line.
#include <cstdint>
#include <vector>

#include "platform/map/GeoPoint.h"
#include "platform/map/MapShape.h"

namespace platform {

class RouteLine : public MapShape {
 public:
  explicit RouteLine(std::vector<GeoPoint> points = {}) : points_(std::move(points)) {}

  const std::vector<GeoPoint>& points() const { return points_; }
  void setPoints(std::vector<GeoPoint> points) { points_ = std::move(points); changed(); }
  std::uint32_t lineColor() const { return color_; }
  void setLineColor(std::uint32_t color) { color_ = color; changed(); }
  double lineAlpha() const { return lineAlpha_; }
  void setLineAlpha(double alpha) { lineAlpha_ = alpha; changed(); }
  double lineThickness() const { return thickness_; }
  void setLineThickness(double px) { thickness_ = px; changed(); }

 private:
  std::vector<GeoPoint> points_;
  std::uint32_t color_ = 0x000000;
  double lineAlpha_ = 1;
  double thickness_ = 1;
};

}  // namespace platform
