/*
 * Checks how PositionSensor hands readings to its subscribers. A reading passed to report is
 * visible through last at once, while the callbacks wait until the loop runs. Resetting a
 * Subscription stops its callback, even for a reading already reported.
 */
#include "platform/device/PositionSensor.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/loop/EventLoop.h"

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(PositionSensorTest, ReadingsArriveOnTheLoopInSubscriptionOrder) {
  EventLoop loop(EventLoop::ClockKind::Manual);
  PositionSensor sensor(loop);
  std::vector<std::string> heard;
  Subscription second;
  Subscription first = sensor.onUpdate([&](double lat, double) {
    heard.push_back("first " + std::to_string(static_cast<int>(lat)));
    // The first callback cancels the second in the middle of delivery, so the second must be
    // skipped while the third still hears the reading.
    second.reset();
  });
  second = sensor.onUpdate([&](double, double) { heard.push_back("second"); });
  Subscription third = sensor.onUpdate([&](double, double) { heard.push_back("third"); });

  sensor.report(30, -90);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(sensor.last(), GeoPoint::of(30, -90));
  loop.runUntilIdle();
  EXPECT_THAT(heard, ElementsAre("first 30", "third"));
}

TEST(PositionSensorTest, FixedSensorReportsOnceAfterTheFirstSubscription) {
  EventLoop loop(EventLoop::ClockKind::Manual);
  PositionSensor sensor(loop);
  sensor.setFix(29.957597, -90.062853);
  int heard = 0;
  Subscription first = sensor.onUpdate([&](double lat, double lng) {
    EXPECT_EQ(GeoPoint::of(lat, lng), GeoPoint::of(29.957597, -90.062853));
    ++heard;
  });
  EXPECT_EQ(heard, 0);
  loop.runUntilIdle();
  Subscription later = sensor.onUpdate([&](double, double) { ++heard; });
  loop.runUntilIdle();
  // The fixed position was already delivered once, so a later subscriber adds nothing to the
  // count.
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace platform
