/*
 * Finds a sound's length on a worker thread, then lets play() start channels on the sink with it.
 * The worker posts its answer to the loop, where the loaded state changes and the events go out.
 * Each load() makes a new ticket, so an answer for a replaced load or a destroyed player finds its
 * ticket expired and is dropped.
 */
#include "platform/media/AudioPlayer.h"

#include <mpg123.h>

#include <mutex>

#include "platform/Env.h"

namespace platform {

struct AudioPlayer::Ticket {};

namespace {

void initLibrary() {
  static std::once_flag once;
  // Several players can measure on their own threads at once, so the set-up is guarded to run
  // once.
  std::call_once(once, [] { mpg123_init(); });
}

// Opens the file at path with libmpg123 and, when it finds an audio format,
// calls use(handle, sample rate).
template <typename Use>
void withStream(const std::filesystem::path& path, Use use) {
  initLibrary();
  int error = MPG123_OK;
  mpg123_handle* handle = mpg123_new(nullptr, &error);
  if (!handle) return;
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // A file that cannot be opened or has no format never reaches use(), so the callers' defaults of
  // -1 and false stand.
  if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0) use(handle, rate);
    mpg123_close(handle);
  }
  mpg123_delete(handle);
}

}  // namespace

AudioPlayer::AudioPlayer()
    : AudioPlayer(Env::current().loop(), Env::current().files(), Env::current().device().audio()) {}

AudioPlayer::AudioPlayer(EventLoop& loop, const FileSystem& files, AudioSink& sink)
    : loop_(loop), files_(files), sink_(sink) {}

AudioPlayer::~AudioPlayer() {
  ticket_.reset();
  // The worker still reaches loop_ through this, so it must end before the members go.
  if (worker_.joinable()) worker_.join();
}

void AudioPlayer::load(std::string_view name) {
  // Assigning to a thread that is still joinable would end the program, so a second load() waits
  // for the first measurement.
  if (worker_.joinable()) worker_.join();
  refusal_.cancel();
  loaded_ = false;
  lengthMs_ = 0;
  ticket_ = std::make_shared<Ticket>();
  std::weak_ptr<Ticket> ticket = ticket_;
  auto path = files_.storagePath(name);
  if (!path) {
    // Sent from the loop, so a refused name too is reported after load() has returned.
    refusal_ = loop_.after(0, [this] { dispatchEvent(Event(IO_ERROR)); });
    return;
  }
  worker_ = std::thread([this, ticket, path = *path, work = loop_.beginWork()]() mutable {
    auto length = measure(path);
    loop_.postFromAnyThread([this, ticket, length] {
      if (ticket.expired()) return;
      if (length < 0) {
        dispatchEvent(Event(IO_ERROR));
        return;
      }
      loaded_ = true;
      lengthMs_ = length;
      dispatchEvent(Event(COMPLETE));
    });
    work = {};
  });
}

std::shared_ptr<AudioChannel> AudioPlayer::play(std::int64_t offsetMs) {
  if (!loaded_) return nullptr;
  return sink_.play(lengthMs_, offsetMs);
}

void AudioPlayer::stopAll() { Env::current().device().audio().stopAll(); }

bool AudioPlayer::hasMpegFrames(const std::filesystem::path& path) {
  constexpr int kFrames = 3;
  bool found = false;
  withStream(path, [&found](mpg123_handle* handle, long) {
    // A short file may end before kFrames; what it has must decode.
    for (int i = 0; i < kFrames; ++i) {
      off_t frame = 0;
      unsigned char* audio = nullptr;
      size_t bytes = 0;
      const int rc = mpg123_decode_frame(handle, &frame, &audio, &bytes);
      if (rc == MPG123_DONE) break;
      if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return;
      found = true;
    }
  });
  return found;
}

std::int64_t AudioPlayer::measure(const std::filesystem::path& path) {
  std::int64_t result = -1;
  withStream(path, [&result](mpg123_handle* handle, long rate) {
    if (mpg123_scan(handle) != MPG123_OK) return;
    off_t samples = mpg123_length(handle);
    // Multiplying before dividing keeps the milliseconds: 66150 samples at 44100 Hz give 1500, not
    // 1000.
    if (samples > 0) result = static_cast<std::int64_t>(samples) * 1000 / rate;
  });
  return result;
}

}  // namespace platform
