#pragma once
// Copies the body of one URL into one file of application storage, one transfer
// at a time; a new download() drops the transfer in progress (one whose file is
// being put in place starts after it, and that file's completion goes
// unannounced). The body goes to "<name>.partial", which takes the target's
// name, synced and renamed off the loop, only when it ended whole and the
// owner's check took it. A later download of the same URL in this run continues
// a partial only when the answer that began it gave a strong ETag, asking for
// the rest with If-Range and that tag; else the file starts over. What each
// answer leads to is DownloadDecision's. The records given must outlive the
// downloader; partial files live until the next start of the app.
// Every notice comes later on the loop: "open" (an answer began, unless it is
// dropped for a whole fetch), then on success "data" (a non-empty body was
// written), "complete" and DownloadEvent "DownloadComplete"; on any failure
// DownloadEvent "DownloadError", the target left as it was.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "guide/net/DownloadDecision.h"
#include "guide/net/PartialRecords.h"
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

  // Whether a finished body (the file at path) is what was asked for; called on the loop.
  using BodyCheck = std::function<bool(const std::filesystem::path& path)>;

  // The loop, files and HTTP client of Env::current(). Requests use options
  // (the narration request: its size bound and idle time-out).
  Downloader(const platform::HttpOptions& options, PartialRecords& records, BodyCheck check);
  Downloader(platform::EventLoop& loop, platform::HttpClient& http, const platform::FileSystem& files,
             const platform::HttpOptions& options, PartialRecords& records, BodyCheck check);
  // Waits for a commit in progress.
  ~Downloader() override;

  // Starts copying url into the storage file `name` (a relative name) and returns at once.
  void download(const std::string& url, const std::string& name);

  std::string url;              // the current or last transfer's URL
  std::filesystem::path file;   // its target in storage (empty for a refused name)

 private:
  using Outcome = DownloadDecision::Outcome;

  void onHead(const platform::HttpStreamHead& head);
  void onComplete();
  void onError(const std::string& error);
  DownloadDecision::Facts facts(DownloadDecision::Stage stage) const;
  // Carries out an outcome other than GoOn; returns whether the transfer goes on.
  bool proceeds(Outcome outcome);
  void commit();
  void committed(bool ok);
  void fail(bool keepPartial);
  void failLater();
  void closePartial(bool keep);

  platform::EventLoop& loop_;
  platform::HttpClient& http_;
  const platform::FileSystem& files_;
  platform::HttpOptions options_;
  PartialRecords& records_;
  BodyCheck check_;
  platform::HttpRequest request_;
  std::unique_ptr<platform::PartialFile> partial_;
  std::string name_;
  int status_ = 0;             // of the answer, 0 while none came
  bool ranged_ = false;        // the request asks for the rest of the partial
  bool continuable_ = false;   // the partial's bytes came from an answer with a strong ETag
  std::int64_t total_ = -1;    // the resource's whole length, -1 when not given
  platform::Timer later_;
  bool committing_ = false;
  std::optional<std::pair<std::string, std::string>> queued_;  // a download() asked for during a commit
  std::thread committer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace guide
