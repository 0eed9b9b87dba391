#pragma once
// An HTTP server that no slow, idle or flooding client can hold: each
// connection waits at most `idle` for its next request, must send each request
// whole within `request` from its first byte (however slowly the bytes
// trickle in) and within `maxRequestBytes`, must take its answer at no less
// than `drainFloor` bytes in each `drainWindow` (else the answer is cut and the
// connection closed, so a reader that takes a few bytes a second holds a worker
// for at most two windows), and serves at most `maxRequests` requests;
// `threads` connections are served at once, the others wait their turn. Every
// connection sends with TCP_NODELAY, so an answer on a kept-alive connection
// does not wait for the client's delayed acknowledgement. Range requests are
// left to the handlers: the library's own handling of Range is switched off.
// The listening socket takes SO_REUSEADDR and never SO_REUSEPORT, so binding a
// port that another server listens on fails.
#include <httplib.h>

#include <chrono>
#include <cstddef>

struct ConnectionLimits {
  std::chrono::milliseconds idle{2000};
  std::chrono::milliseconds request{3000};
  std::chrono::milliseconds drainWindow{2000};
  std::size_t drainFloor = 16 * 1024;
  std::size_t maxRequestBytes = 64 * 1024;
  std::size_t maxRequests = 100;
  std::size_t threads = 128;
};

class GuardedServer : public httplib::Server {
 public:
  explicit GuardedServer(ConnectionLimits limits = {});

  // Binds 127.0.0.1:port (0: a free port) and listens: the port, or -1 when it cannot.
  int bindLoopback(int port);

 private:
  bool process_and_close_socket(socket_t sock) override;

  ConnectionLimits limits_;
};
