#pragma once
// Copies the body of one URL into one file of application storage, one transfer
// at a time; a new download() drops the transfer in progress. The body goes to
// the partial file "<name>.partial", which takes the target's name only when the
// answer is complete (the resource's whole length reached, where one is given)
// and holds MPEG audio, so storage never holds a partial or foreign file under
// that name. A transfer cut off after its answer began, or failed in a way that
// may pass (a broken connection, no data for the idle time-out, a 5xx, 408 or
// 429, a range answer ending short, the downloader gone), keeps its partial file,
// and the next download of that name from the same URL in this run asks only for
// the rest, on condition that the resource is still the one the partial came
// from (If-Range with its first answer's strong ETag): a 206 of the same whole
// length and tag continues it, any other 2xx starts it over, a 416 (no such
// range) or a 206 of another whole length or tag fetches it whole at once. A
// partial of another URL, or whose first answer gave neither a tag nor a
// length, is started over.
// Partial files live until the next start of the app.
// Every notice comes later on the loop: "open" (the answer has begun), then on
// success "data" (a non-empty body was written), "complete" and DownloadEvent
// "DownloadComplete"; on a refused name, a failed connection, a status outside
// 200-299, a cut-off, short or oversized body, or a body that is not MPEG audio,
// DownloadEvent "DownloadError" and the target is left as it was.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/loop/EventLoop.h"

namespace guide {

class Downloader : public platform::EventDispatcher {
 public:
  static inline const std::string OPEN = "open";
  static inline const std::string DATA = "data";
  static inline const std::string COMPLETE = "complete";

  // The loop, files and HTTP client of Env::current(); requests use options
  // (the narration request: its size bound and idle time-out).
  explicit Downloader(const platform::HttpOptions& options);
  Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files,
             const platform::HttpOptions& options);
  ~Downloader() override;

  // Starts copying url into the storage file `name` (a relative name) and returns at once.
  void download(const std::string& url, const std::string& name);

  std::string url;              // the current or last transfer's URL
  std::filesystem::path file;   // its target in storage (empty for a refused name)

 private:
  void onHead(const platform::HttpStreamHead& head, const std::string& name);
  void onComplete();
  void onError(const std::string& error, const std::string& name);
  // Drops the partial and fetches name whole, later on the loop.
  void startOver(const std::string& name);
  // Announces the failure; keepPartial leaves the bytes so far for a later transfer.
  void fail(bool keepPartial);
  void closePartial(bool keep);

  platform::EventLoop& loop_;
  platform::HttpClient& http_;
  const platform::FileSystem& files_;
  platform::HttpOptions options_;
  platform::HttpRequest request_;
  std::unique_ptr<platform::PartialFile> partial_;
  int status_ = 0;              // of the answer, 0 while none came
  bool ranged_ = false;         // the request asks for the rest of the partial
  bool startOver_ = false;      // the server refused the range: the next attempt asks for the whole
  platform::Timer refusal_;
};

}  // namespace guide
