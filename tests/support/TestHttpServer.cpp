/*
 * Binds the port on the constructing thread, so the port number is known before any request can be
 * made; only then does a second thread listen.
 */
#include "support/TestHttpServer.h"

#include <stdexcept>

namespace support {

TestHttpServer::TestHttpServer() {
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("test server: no free port on 127.0.0.1");
  thread_ = std::thread([this] {
    server_.listen_after_bind();
    // Also set when listening fails, so the constructor's wait ends either way.
    ended_ = true;
  });
  // stop() only takes effect once the server runs.
  while (!server_.is_running() && !ended_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpServer::~TestHttpServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Held handlers must wake before the join, which waits for them.
  stopped_.notify_all();
  server_.stop();
  thread_.join();
}

std::string TestHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void TestHttpServer::holdUntilStopped(std::chrono::milliseconds max) {
  std::unique_lock lock(mutex_);
  stopped_.wait_for(lock, max, [this] { return stopping_; });
}

}  // namespace support
