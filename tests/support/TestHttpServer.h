#pragma once
// An HTTP server inside the test process, listening on 127.0.0.1 on a free
// port from construction on. Tests register handlers on server(); destruction
// releases handlers held by holdUntilStopped(), stops the server and joins it.
// Every connection serves one request and closes, so stopping never waits on
// an idle keep-alive connection.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace support {

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  httplib::Server& server() { return server_; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>", without a trailing slash.
  std::string baseUrl() const;

  // For a handler that must not answer: returns when the server stops, or after at most max.
  void holdUntilStopped(std::chrono::milliseconds max = std::chrono::seconds(30));

 private:
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> ended_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
};

}  // namespace support
