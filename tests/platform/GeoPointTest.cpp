/*
 * Checks which pairs of loosely typed values are accepted as a map coordinate, and how the
 * accepted ones are rounded.
 */
#include "platform/map/GeoPoint.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

namespace platform {
namespace {

// An empty point means that the pair must be refused.
struct FromCase {
  Value lat, lng;
  std::optional<GeoPoint> point;
};

TEST(GeoPointTest, FromTakesFiniteNumbersOrNumericTextsRoundedToSixDecimals) {
  // For example, -90.0628526 rounds to -90.062853. "1e400" is numeric text but exceeds a double,
  // so it is refused as not finite.
  const FromCase cases[] = {
      {29.9575974, -90.0628526, GeoPoint{29.957597, -90.062853}},
      {" 29.957597 ", "-90.062853", GeoPoint{29.957597, -90.062853}},
      {30, -90, GeoPoint{30, -90}},
      {nullptr, -90.0, std::nullopt},
      {"", -90.0, std::nullopt},
      {"29.9N", -90.0, std::nullopt},
      {29.9, std::nan(""), std::nullopt},
      {29.9, "1e400", std::nullopt},
      {true, -90.0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GeoPoint::from(c.lat, c.lng), c.point) << c.lat.toText() << "," << c.lng.toText();
}

}  // namespace
}  // namespace platform
