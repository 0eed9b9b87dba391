#pragma once
// The guide's content server, sync server, web site and link shortener in one,
// on 127.0.0.1 only. Serves the files under root as SiteFiles says (a path
// ending in "/" serves its index.json or index.html; the query string plays no
// part in the path), answers GET /shorten (and any path ending in "/shorten",
// so the shortener's address may carry that word already) in the shortener's
// JSON shape, and records the push registration reports: GET /push-log lists
// the latest ids, and the push log's file gets each one too. A report's id must
// be UTF-8 without control characters, else it is refused with 400. The site's
// pages name their server as http://127.0.0.1:8765; text files are served with
// that address made the server's own. Slow, idle and oversized requests are
// cut as GuardedServer says, and an answer that its client takes at less than
// 16 KiB in a 2 s window is reset (so a slow reader holds one of the 128 workers
// for about 4 s at most), so they cannot hold the others up. Requests are not
// logged: the shortener's key travels in them.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "GuardedServer.h"
#include "PushLog.h"
#include "SiteFiles.h"

class SampleServer {
 public:
  // Serves root (an existing folder); pushLog, when given, is the file that gets every report.
  SampleServer(std::filesystem::path root, std::optional<std::filesystem::path> pushLog,
               ConnectionLimits limits = {});
  ~SampleServer();
  SampleServer(const SampleServer&) = delete;
  SampleServer& operator=(const SampleServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port; a port that another server
  // listens on fails at once) and serves on a thread of its own: the port, or
  // -1 when it cannot listen. ended runs on that thread if serving ends without stop().
  int start(int port, std::function<void()> ended = {});
  // Stops serving and waits for its thread; nothing when it never started.
  void stop();

  httplib::Server& server() { return server_; }

 private:
  std::filesystem::path root_;
  PushLog pushLog_;
  GuardedServer server_;
  std::unique_ptr<SiteFiles> files_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};
