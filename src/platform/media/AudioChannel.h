#pragma once
// One playback of a sound on the device's silent sink, from an offset to the
// sound's end. Its position follows the loop's clock while it plays and stays
// where it stopped afterwards. Reaching the end sends SOUND_COMPLETE once (from
// the loop); stop() or the sink's stopAll() ends it without a notice.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/loop/EventLoop.h"

namespace platform {

class AudioSink;

class AudioChannel : public EventDispatcher, public std::enable_shared_from_this<AudioChannel> {
 public:
  static inline const std::string SOUND_COMPLETE = "soundComplete";

  // Made by AudioSink::play, which starts it.
  AudioChannel(AudioSink& sink, EventLoop& loop, std::int64_t lengthMs, std::int64_t offsetMs);
  ~AudioChannel() override;

  // Milliseconds from the sound's start, between 0 and its length.
  std::int64_t position() const;
  bool playing() const { return playing_; }
  std::int64_t lengthMs() const { return lengthMs_; }
  // Stops the playback where it is; no notice.
  void stop();

 private:
  friend class AudioSink;
  void start();
  void finish();
  void halt(std::int64_t at);

  AudioSink* sink_;
  EventLoop& loop_;
  std::int64_t lengthMs_;
  std::int64_t offsetMs_;
  std::int64_t startedAtMs_ = 0;
  std::int64_t stoppedAt_ = 0;
  bool playing_ = false;
  Timer end_;
};

}  // namespace platform
