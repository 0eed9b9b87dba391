#pragma once
// One sound: an MP3 file in application storage, decoded with libmpg123 off the
// loop to learn its length. load() returns at once; later COMPLETE (the length
// is known) or IO_ERROR (a refused name, a missing or unreadable file, no MPEG
// audio in it). play() starts a new playback on the device's silent sink.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/events/EventDispatcher.h"
#include "platform/files/FileSystem.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/AudioChannel.h"
#include "platform/media/AudioSink.h"

namespace platform {

class AudioPlayer : public EventDispatcher {
 public:
  static inline const std::string COMPLETE = "complete";
  static inline const std::string IO_ERROR = "ioError";

  // The loop, files and the device's sink of Env::current().
  AudioPlayer();
  AudioPlayer(EventLoop& loop, const FileSystem& files, AudioSink& sink);
  ~AudioPlayer() override;

  // Starts loading the storage file `name`; a later load replaces an unfinished one.
  void load(std::string_view name);
  bool loaded() const { return loaded_; }
  // The decoded stream's length in milliseconds (0 until loaded).
  std::int64_t lengthMs() const { return lengthMs_; }

  // A new playback from offsetMs; null when nothing is loaded.
  std::shared_ptr<AudioChannel> play(std::int64_t offsetMs = 0);

  // Stops every playback of Env::current()'s device, whichever sound began it.
  static void stopAll();

  // The length in milliseconds of the MPEG audio in the file at path; -1 when it has none.
  static std::int64_t measure(const std::filesystem::path& path);
  // Whether libmpg123 finds and decodes MPEG audio frames at the start of the
  // file at path; reads only a few frames, unlike measure().
  static bool hasMpegFrames(const std::filesystem::path& path);

 private:
  struct Ticket;

  EventLoop& loop_;
  const FileSystem& files_;
  AudioSink& sink_;
  std::shared_ptr<Ticket> ticket_;
  std::thread worker_;
  Timer refusal_;
  bool loaded_ = false;
  std::int64_t lengthMs_ = 0;
};

}  // namespace platform
