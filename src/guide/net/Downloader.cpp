#include "guide/net/Downloader.h"

#include "guide/net/DownloadEvent.h"
#include "platform/Env.h"

namespace guide {

Downloader::Downloader()
    : Downloader(platform::Env::current().loop(), platform::Env::current().http(), platform::Env::current().files()) {}

Downloader::Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files)
    : loop_(loop), http_(http), files_(files) {}

Downloader::~Downloader() { request_.cancel(); }

void Downloader::download(const std::string& address, const std::string& name) {
  request_.cancel();
  refusal_.cancel();
  url = address;
  written_ = 0;
  auto target = files_.storagePath(name);
  writer_ = target ? files_.openForWriting(name) : nullptr;
  file = target.value_or(std::filesystem::path());
  if (!writer_) {
    refusal_ = loop_.after(0, [this] { fail(); });
    return;
  }
  platform::HttpStreamHandlers handlers;
  handlers.onOpen = [this](int) { dispatchEvent(platform::Event(OPEN)); };
  handlers.onData = [this](std::string_view bytes) {
    if (!writer_->write(bytes)) {
      request_.cancel();
      fail();
      return;
    }
    written_ += static_cast<std::int64_t>(bytes.size());
  };
  handlers.onComplete = [this] { onComplete(); };
  handlers.onError = [this](const std::string&) { fail(); };
  request_ = http_.getStream(url, std::move(handlers));
}

void Downloader::onComplete() {
  if (written_ > 0) dispatchEvent(platform::Event(DATA));
  auto writer = std::move(writer_);
  if (!writer->commit()) {
    fail();
    return;
  }
  dispatchEvent(platform::Event(COMPLETE));
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_COMPLETE, url, file));
}

void Downloader::fail() {
  writer_.reset();  // discards the temporary file
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_ERROR, url, file));
}

}  // namespace guide
