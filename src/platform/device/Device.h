#pragma once
// What the device offers beyond the loop, files and network: the position
// sensor (or none), push, screen metrics, the share chooser and opening a URL
// with the system. The share chooser and the opener record what they were
// asked; the front end prints it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/PositionSensor.h"
#include "platform/device/PushExtension.h"
#include "platform/media/AudioSink.h"

namespace platform {

struct ScreenMetrics {
  int densityClass = 160;   // the platform's density class (120, 160, 240, 320, ...)
  int fullWidth = 320;      // full-screen size in device pixels
  int fullHeight = 480;
};

struct ShareRequest {
  std::string subject;
  std::string message;
  std::string chooserTitle;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual void share(const ShareRequest& request) { shared_.push_back(request); }
  const std::vector<ShareRequest>& shared() const { return shared_; }
 private:
  std::vector<ShareRequest> shared_;
};

class SystemOpener {
 public:
  virtual ~SystemOpener() = default;
  virtual void openUrl(const std::string& url) { opened_.push_back(url); }
  const std::vector<std::string>& opened() const { return opened_; }
 private:
  std::vector<std::string> opened_;
};

class Device {
 public:
  explicit Device(EventLoop& loop) : push_(loop), audio_(loop) {}

  // Null when the device has no sensor.
  PositionSensor* positionSensor() const { return sensor_.get(); }
  void setPositionSensor(std::unique_ptr<PositionSensor> sensor) { sensor_ = std::move(sensor); }

  PushExtension& push() { return push_; }
  // The sound output every AudioPlayer of the app plays to.
  AudioSink& audio() { return audio_; }
  ScreenMetrics& metrics() { return metrics_; }
  ShareSheet& shareSheet() { return *shareSheet_; }
  void setShareSheet(std::unique_ptr<ShareSheet> s) { shareSheet_ = std::move(s); }
  SystemOpener& opener() { return *opener_; }
  void setOpener(std::unique_ptr<SystemOpener> o) { opener_ = std::move(o); }

  // The device's wall clock, in milliseconds of Unix time (the system clock
  // unless a test set its own).
  std::int64_t nowMs() const {
    if (clock_) return clock_();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
  void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

 private:
  std::unique_ptr<PositionSensor> sensor_;
  PushExtension push_;
  AudioSink audio_;
  ScreenMetrics metrics_;
  std::unique_ptr<ShareSheet> shareSheet_ = std::make_unique<ShareSheet>();
  std::unique_ptr<SystemOpener> opener_ = std::make_unique<SystemOpener>();
  std::function<std::int64_t()> clock_;
};

}  // namespace platform
