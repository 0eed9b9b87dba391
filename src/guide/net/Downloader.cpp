#include "guide/net/Downloader.h"

#include <unordered_map>

#include "guide/net/DownloadEvent.h"
#include "platform/Env.h"
#include "platform/media/AudioPlayer.h"

namespace guide {
namespace {

// What the answer that began a partial file said of its resource.
struct PartialRecord {
  std::string url;
  std::string validator;
  std::int64_t total = -1;
};

// The records of this run's partial files, by path, shared by every downloader
// (touched on the loop only). A record goes when its partial file is dropped or
// takes its name; the partial files an earlier run left have none.
std::unordered_map<std::string, PartialRecord>& records() {
  static std::unordered_map<std::string, PartialRecord> table;
  return table;
}

// Whether the rest of a partial may be asked for: its first answer gave a validator
// for If-Range, or at least a whole length that a 206 must repeat.
bool resumable(const PartialRecord* record, const std::string& url) {
  return record && record->url == url && (!record->validator.empty() || record->total >= 0);
}

// Whether a failure with this answer status may pass (the partial is kept for a later transfer).
bool transient(int status) {
  return status == 0 || status == 200 || status == 206 || status == 408 || status == 429 || status >= 500;
}

}  // namespace

Downloader::Downloader(const platform::HttpOptions& options)
    : Downloader(platform::Env::current().loop(), platform::Env::current().http(), platform::Env::current().files(),
                 options) {}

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
  status_ = 0;
  startOver_ = false;
  auto target = files_.storagePath(name);
  partial_ = target ? files_.openPartial(name) : nullptr;
  file = target.value_or(std::filesystem::path());
  if (!partial_) {
    refusal_ = loop_.after(0, [this] { fail(false); });
    return;
  }
  platform::HttpOptions options = options_;
  auto record = records().find(partial_->path().string());
  const PartialRecord* known = record == records().end() ? nullptr : &record->second;
  if (partial_->size() > 0 && resumable(known, url)) {
    options.rangeFrom = partial_->size();
    options.ifRange = known->validator;
  } else {
    // Nothing ties these bytes to the resource at url: they cannot be continued.
    if (known) records().erase(record);
    if (partial_->size() > 0 && !partial_->restart()) {
      refusal_ = loop_.after(0, [this] { fail(false); });
      return;
    }
  }
  ranged_ = options.rangeFrom > 0;
  platform::HttpStreamHandlers handlers;
  handlers.onHead = [this, name](const platform::HttpStreamHead& head) { onHead(head, name); };
  handlers.onData = [this](std::string_view bytes) {
    if (!partial_->write(bytes)) {
      request_.cancel();
      fail(false);
    }
  };
  handlers.onComplete = [this] { onComplete(); };
  handlers.onError = [this, name](const std::string& error) { onError(error, name); };
  request_ = http_.getStream(url, options, std::move(handlers));
}

void Downloader::onHead(const platform::HttpStreamHead& head, const std::string& name) {
  status_ = head.status;
  // 416: the partial file already holds all there is, or the resource changed; fetch it whole.
  startOver_ = ranged_ && status_ == 416;
  if (startOver_) return;
  if (status_ == 206) {
    PartialRecord& record = records()[partial_->path().string()];
    // The rest of a resource of another length or tag belongs to another version of it.
    const bool otherTag = !record.validator.empty() && !head.validator.empty() && head.validator != record.validator;
    if (otherTag || (record.total >= 0 && head.total != record.total)) {
      request_.cancel();
      startOver(name);
      return;
    }
    if (record.total < 0) record.total = head.total;
  } else if (status_ >= 200 && status_ < 300) {
    // Any other success sends the whole file (or nothing) anew: drop what an earlier transfer left.
    if (partial_->size() > 0 && !partial_->restart()) {
      request_.cancel();
      fail(false);
      return;
    }
    records()[partial_->path().string()] = PartialRecord{url, head.validator, head.total};
  }
  dispatchEvent(platform::Event(OPEN));
}

void Downloader::onComplete() {
  // A range answer may end before the resource does; what came is kept to be continued.
  auto record = records().find(partial_->path().string());
  const std::int64_t total = record == records().end() ? -1 : record->second.total;
  if (total >= 0 && partial_->size() != total) {
    fail(partial_->size() < total);
    return;
  }
  if (!platform::AudioPlayer::hasMpegFrames(partial_->path())) {
    fail(false);
    return;
  }
  dispatchEvent(platform::Event(DATA));
  records().erase(partial_->path().string());
  auto partial = std::move(partial_);
  if (!partial->commit()) {
    fail(false);
    return;
  }
  dispatchEvent(platform::Event(COMPLETE));
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_COMPLETE, url, file));
}

void Downloader::onError(const std::string& error, const std::string& name) {
  if (startOver_) {
    startOver(name);
    return;
  }
  fail(transient(status_) && error != platform::HttpClient::TOO_LARGE && error != platform::HttpClient::WRONG_RANGE);
}

void Downloader::startOver(const std::string& name) {
  startOver_ = false;
  closePartial(false);
  refusal_ = loop_.after(0, [this, name] { download(url, name); });
}

void Downloader::fail(bool keepPartial) {
  closePartial(keepPartial);
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_ERROR, url, file));
}

void Downloader::closePartial(bool keep) {
  if (!partial_) return;
  if (!keep || partial_->size() == 0) {
    records().erase(partial_->path().string());
    partial_->discard();
  }
  partial_.reset();
}

}  // namespace guide
