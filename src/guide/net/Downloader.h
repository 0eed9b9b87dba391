#pragma once
// Copies the body of one URL into one file of application storage, one transfer
// at a time; a new download() drops the transfer in progress. The body goes to a
// temporary file that takes the target's name only when the whole body has
// arrived, so storage never holds a partial file under that name. Every notice
// comes later on the loop: "open" (the answer has begun), then on success "data"
// (a non-empty body was written), "complete" and DownloadEvent "DownloadComplete";
// on a refused name, a failed connection, a status outside 200-299 or a cut-off
// transfer, DownloadEvent "DownloadError" and the target is left as it was.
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

  // The loop, files and HTTP client of Env::current().
  Downloader();
  Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files);
  ~Downloader() override;

  // Starts copying url into the storage file `name` (a relative name) and returns at once.
  void download(const std::string& url, const std::string& name);

  std::string url;              // the current or last transfer's URL
  std::filesystem::path file;   // its target in storage (empty for a refused name)

 private:
  void onComplete();
  void fail();

  platform::EventLoop& loop_;
  platform::HttpClient& http_;
  const platform::FileSystem& files_;
  platform::HttpRequest request_;
  std::unique_ptr<platform::FileWriter> writer_;
  std::int64_t written_ = 0;
  platform::Timer refusal_;
};

}  // namespace guide
