#include "guide/net/Downloader.h"

#include "guide/net/DownloadEvent.h"
#include "platform/Env.h"

namespace guide {

using Stage = DownloadDecision::Stage;

Downloader::Downloader(const platform::HttpOptions& options, PartialRecords& records, BodyCheck check)
    : Downloader(platform::Env::current().loop(), platform::Env::current().http(), platform::Env::current().files(),
                 options, records, std::move(check)) {}

Downloader::Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files,
                       const platform::HttpOptions& options, PartialRecords& records, BodyCheck check)
    : loop_(loop), http_(http), files_(files), options_(options), records_(records), check_(std::move(check)) {}

Downloader::~Downloader() {
  *alive_ = false;
  request_.cancel();
  if (committer_.joinable()) committer_.join();
  closePartial(continuable_);
}

void Downloader::download(const std::string& address, const std::string& name) {
  if (committing_) {
    // The finished file is being put in place; this transfer starts once it is.
    queued_.emplace(address, name);
    return;
  }
  request_.cancel();
  later_.cancel();
  closePartial(continuable_);
  url = address;
  name_ = name;
  status_ = 0;
  total_ = -1;
  auto target = files_.storagePath(name);
  partial_ = target ? files_.openPartial(name) : nullptr;
  file = target.value_or(std::filesystem::path());
  if (!partial_) return failLater();
  platform::HttpOptions options = options_;
  const PartialRecords::Entry* record = records_.find(partial_->path());
  ranged_ = partial_->size() > 0 && record && record->url == url;
  continuable_ = ranged_;
  if (ranged_) {
    options.rangeFrom = partial_->size();
    options.ifRange = record->tag;
    total_ = record->total;
  } else {
    // Nothing ties these bytes to the resource at url: they cannot be continued.
    records_.forget(partial_->path());
    if (partial_->size() > 0 && !partial_->restart()) return failLater();
  }
  platform::HttpStreamHandlers handlers;
  handlers.onHead = [this](const platform::HttpStreamHead& head) { onHead(head); };
  handlers.onData = [this](std::string_view bytes) {
    if (!partial_->write(bytes)) {
      request_.cancel();
      fail(false);
    }
  };
  handlers.onComplete = [this] { onComplete(); };
  handlers.onError = [this](const std::string& error) { onError(error); };
  request_ = http_.getStream(url, options, std::move(handlers));
}

DownloadDecision::Facts Downloader::facts(Stage stage) const {
  DownloadDecision::Facts facts;
  facts.stage = stage;
  facts.ranged = ranged_;
  facts.status = status_;
  facts.continuable = continuable_;
  return facts;
}

void Downloader::onHead(const platform::HttpStreamHead& head) {
  status_ = head.status;
  DownloadDecision::Facts answer = facts(Stage::Head);
  const PartialRecords::Entry* record = records_.find(partial_->path());
  answer.sameVersion =
      record && head.validator == record->tag && (record->total < 0 || head.total == record->total);
  answer.rightStart = head.from == partial_->size();
  const Outcome outcome = DownloadDecision::of(answer);
  // An answer refused for a whole one is not passed on.
  if (outcome == Outcome::Refetch) return void(proceeds(outcome));
  if (outcome == Outcome::GoOn) {
    if (status_ != 206 && partial_->size() > 0 && !partial_->restart()) {
      request_.cancel();
      return fail(false);
    }
    total_ = head.total;
    continuable_ = !head.validator.empty();
    records_.keep(partial_->path(), PartialRecords::Entry{url, head.validator, head.total});
  }
  dispatchEvent(platform::Event(OPEN));
  proceeds(outcome);
}

void Downloader::onComplete() {
  DownloadDecision::Facts answer = facts(Stage::Finished);
  const std::int64_t size = partial_->size();
  using Length = DownloadDecision::Length;
  answer.length = total_ < 0 || size == total_ ? Length::Whole : size < total_ ? Length::Short : Length::Long;
  answer.checked = answer.length == Length::Whole && check_ && check_(partial_->path());
  if (!proceeds(DownloadDecision::of(answer))) return;
  commit();
  if (size > 0) dispatchEvent(platform::Event(DATA));
}

void Downloader::onError(const std::string& error) {
  DownloadDecision::Facts answer = facts(Stage::Failed);
  answer.tooLarge = error == platform::HttpClient::TOO_LARGE;
  const Outcome outcome = DownloadDecision::of(answer);
  // The table never goes on with a failed transfer.
  proceeds(outcome == Outcome::GoOn ? Outcome::FailDrop : outcome);
}

bool Downloader::proceeds(Outcome outcome) {
  if (outcome == Outcome::GoOn) return true;
  request_.cancel();
  if (outcome == Outcome::Refetch) {
    closePartial(false);
    later_ = loop_.after(0, [this] { download(url, name_); });
  } else {
    fail(outcome == Outcome::FailKeep);
  }
  return false;
}

void Downloader::commit() {
  records_.forget(partial_->path());
  continuable_ = false;
  committing_ = true;
  if (committer_.joinable()) committer_.join();
  committer_ = std::thread([this, partial = std::move(partial_), work = loop_.beginWork(), alive = alive_]() mutable {
    const bool ok = partial->commit();
    partial.reset();
    loop_.postFromAnyThread([this, alive, ok] {
      if (*alive) committed(ok);
    });
  });
}

void Downloader::committed(bool ok) {
  committing_ = false;
  if (queued_) {
    // A newer download() replaced this transfer: its notices are not sent.
    auto [address, name] = std::move(*queued_);
    queued_.reset();
    return download(address, name);
  }
  if (!ok) return fail(false);
  dispatchEvent(platform::Event(COMPLETE));
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_COMPLETE, url, file));
}

void Downloader::fail(bool keepPartial) {
  closePartial(keepPartial);
  dispatchEvent(DownloadEvent(DownloadEvent::DOWNLOAD_ERROR, url, file));
}

void Downloader::failLater() {
  later_ = loop_.after(0, [this] { fail(false); });
}

void Downloader::closePartial(bool keep) {
  if (!partial_) return;
  if (!keep || partial_->size() == 0) {
    records_.forget(partial_->path());
    partial_->discard();
  }
  partial_.reset();
}

}  // namespace guide
