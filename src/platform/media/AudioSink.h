#pragma once
// The device's sound output: silent, its time the loop's clock. It keeps every
// playing channel alive until the channel ends or is stopped, whoever started
// it, so a playback outlives the screen that began it. The loop must outlive it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace platform {

class AudioChannel;

class AudioSink {
 public:
  explicit AudioSink(EventLoop& loop) : loop_(loop) {}
  ~AudioSink();
  AudioSink(const AudioSink&) = delete;
  AudioSink& operator=(const AudioSink&) = delete;

  // Starts a playback of a sound lengthMs long at offsetMs (clamped into the sound).
  std::shared_ptr<AudioChannel> play(std::int64_t lengthMs, std::int64_t offsetMs);
  // Stops every playing channel, without notices.
  void stopAll();
  // How many channels are playing.
  std::size_t playingCount() const { return playing_.size(); }

 private:
  friend class AudioChannel;
  void release(const AudioChannel* channel);

  EventLoop& loop_;
  std::vector<std::shared_ptr<AudioChannel>> playing_;
};

}  // namespace platform
