#include "guide/net/Downloader.h"

#include "guide/Settings.h"
#include "guide/net/DownloadEvent.h"
#include "platform/Env.h"
#include "platform/media/AudioPlayer.h"

namespace guide {

Downloader::Downloader() : Downloader(Settings::build().narrationRequest()) {}

Downloader::Downloader(const platform::HttpOptions& options)
    : Downloader(platform::Env::current().loop(), platform::Env::current().http(), platform::Env::current().files(),
                 options) {}

Downloader::Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files)
    : Downloader(loop, http, files, Settings::build().narrationRequest()) {}

Downloader::Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files,
                       const platform::HttpOptions& options)
    : loop_(loop), http_(http), files_(files), options_(options) {}

Downloader::~Downloader() {
  request_.cancel();
  closePartial(true);
}

void Downloader::download(const std::string& address, const std::string& name) {
  request_.cancel();
  refusal_.cancel();
  closePartial(true);
  url = address;
  answered_ = false;
  startOver_ = false;
  expected_ = -1;
  auto target = files_.storagePath(name);
  partial_ = target ? files_.openPartial(name) : nullptr;
  file = target.value_or(std::filesystem::path());
  if (!partial_) {
    refusal_ = loop_.after(0, [this] { fail(false); });
    return;
  }
  platform::HttpOptions options = options_;
  options.rangeFrom = partial_->size();
  platform::HttpStreamHandlers handlers;
  handlers.onOpen = [this, ranged = options.rangeFrom > 0](int status) {
    answered_ = status == 200 || status == 206;
    // 416: the partial file already holds all there is, or the resource changed; fetch it whole.
    startOver_ = ranged && status == 416;
    if (startOver_) return;
    // The server sends the whole file again: drop what an earlier transfer left.
    if (status == 200 && partial_->size() > 0 && !partial_->restart()) {
      request_.cancel();
      fail(false);
      return;
    }
    dispatchEvent(platform::Event(OPEN));
  };
  handlers.onProgress = [this](std::int64_t, std::int64_t total) { expected_ = total; };
  handlers.onData = [this](std::string_view bytes) {
    if (!partial_->write(bytes)) {
      request_.cancel();
      fail(false);
    }
  };
  handlers.onComplete = [this] { onComplete(); };
  handlers.onError = [this, name](const std::string& error) {
    if (startOver_) {
      startOver_ = false;
      closePartial(false);
      refusal_ = loop_.after(0, [this, name] { download(url, name); });
      return;
    }
    fail(answered_ && error != platform::HttpClient::TOO_LARGE);
  };
  request_ = http_.getStream(url, options, std::move(handlers));
}

void Downloader::onComplete() {
  const bool whole = expected_ < 0 || partial_->size() == expected_;
  if (!whole || !platform::AudioPlayer::hasMpegFrames(partial_->path())) {
    fail(false);
    return;
  }
  dispatchEvent(platform::Event(DATA));
  auto partial = std::move(partial_);
  if (!partial->commit()) {
    fail(false);
    return;
  }
  dispatchEvent(platform::Event(COMPLETE));
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_COMPLETE, url, file));
}

void Downloader::fail(bool keepPartial) {
  closePartial(keepPartial);
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_ERROR, url, file));
}

void Downloader::closePartial(bool keep) {
  if (!partial_) return;
  if (!keep || partial_->size() == 0) partial_->discard();
  partial_.reset();
}

}  // namespace guide
