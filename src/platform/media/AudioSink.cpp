/*
 * Owns the playing channels: play() lists a channel before starting it, and a channel leaves
 * through release() when it halts.
 */
#include "platform/media/AudioSink.h"

#include <algorithm>

#include "platform/media/AudioChannel.h"

namespace platform {

AudioSink::~AudioSink() { stopAll(); }

std::shared_ptr<AudioChannel> AudioSink::play(std::int64_t lengthMs, std::int64_t offsetMs) {
  auto channel = std::make_shared<AudioChannel>(*this, loop_, lengthMs, offsetMs);
  playing_.push_back(channel);
  channel->start();
  return channel;
}

void AudioSink::stopAll() {
  // Works on a copy, since each stop() erases its channel from playing_.
  auto channels = playing_;
  for (auto& channel : channels) channel->stop();
}

void AudioSink::release(const AudioChannel* channel) {
  std::erase_if(playing_, [channel](const auto& c) { return c.get() == channel; });
}

}  // namespace platform
