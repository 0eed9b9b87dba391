/*
 * Tracks one playback by clock arithmetic. start() notes the time and sets a timer for the rest of
 * the sound. stop() and the timer both end in halt(), which freezes the position and leaves the
 * sink.
 */
#include "platform/media/AudioChannel.h"

#include <algorithm>
#include <utility>

#include "platform/media/AudioSink.h"

namespace platform {

AudioChannel::AudioChannel(AudioSink& sink, EventLoop& loop, std::int64_t lengthMs, std::int64_t offsetMs)
    : sink_(&sink),
      loop_(loop),
      lengthMs_(std::max<std::int64_t>(lengthMs, 0)),
      offsetMs_(std::clamp<std::int64_t>(offsetMs, 0, lengthMs_)),
      stoppedAt_(offsetMs_) {}

AudioChannel::~AudioChannel() = default;

void AudioChannel::start() {
  playing_ = true;
  startedAtMs_ = loop_.nowMs();
  end_ = loop_.after(lengthMs_ - offsetMs_, [this] { finish(); });
}

std::int64_t AudioChannel::position() const {
  if (!playing_) return stoppedAt_;
  return std::min(lengthMs_, offsetMs_ + (loop_.nowMs() - startedAtMs_));
}

void AudioChannel::stop() {
  if (playing_) halt(position());
}

void AudioChannel::finish() {
  // halt() makes the sink drop its reference, which may be the last, and the event still has to go
  // out.
  auto self = shared_from_this();
  halt(lengthMs_);
  dispatchEvent(Event(SOUND_COMPLETE));
}

void AudioChannel::halt(std::int64_t at) {
  auto self = shared_from_this();
  stoppedAt_ = at;
  playing_ = false;
  end_.cancel();
  if (sink_) std::exchange(sink_, nullptr)->release(this);
}

}  // namespace platform
