#pragma once
// The device's position sensor. Updates go to listeners in subscription order,
// on the loop. A device without a sensor has none (Device::positionSensor()
// returns null).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/events/Subscription.h"
#include "platform/map/GeoPoint.h"

namespace platform {

class EventLoop;

class PositionSensor {
 public:
  using Listener = std::function<void(double lat, double lng)>;
  explicit PositionSensor(EventLoop& loop);

  [[nodiscard]] Subscription onUpdate(Listener listener);
  // Feeds a reading: every listener hears it on the loop (posted, not inline).
  void report(double lat, double lng);
  // A fixed sensor reports its fix once, shortly after the first listener subscribes.
  void setFix(double lat, double lng);
  std::optional<GeoPoint> last() const { return last_; }

 private:
  EventLoop& loop_;
  std::shared_ptr<std::vector<std::shared_ptr<Listener>>> listeners_ =
      std::make_shared<std::vector<std::shared_ptr<Listener>>>();
  std::optional<GeoPoint> fix_;
  std::optional<GeoPoint> last_;
  bool fixReported_ = false;
};

}  // namespace platform
