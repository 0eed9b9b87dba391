#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;

// How the stop of the server is noticed while a connection waits: it looks again this often.
constexpr std::chrono::milliseconds kStopCheck{100};

void addressOf(int sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  int ok = peer ? getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                : getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  if (ok != 0) return;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&address);
    inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (address.ss_family == AF_INET6) {
    auto* in = reinterpret_cast<sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

// Waits until sock is ready for events, or has an error or hang-up that the
// next call on it reports; false when deadline passes first.
bool waitFor(int sock, short events, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{sock, events, 0};
    int ready = poll(&fd, 1, static_cast<int>(left));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return true;
  }
}

// One connection's socket, read through a buffer. Reading stops at a deadline
// and after a byte budget; writing stops when a drain window passes with fewer
// than the floor's bytes taken. start() sets them for the next request, and
// cut() tells whether one of them ended it.
class DeadlineStream : public httplib::Stream {
 public:
  DeadlineStream(int sock, const ConnectionLimits& limits) : sock_(sock), limits_(limits) {}

  void start(Clock::time_point readBy, std::size_t budget) {
    readBy_ = readBy;
    budget_ = budget;
    windowEnd_.reset();
    drained_ = 0;
    cut_ = false;
    stalled_ = false;
  }
  bool cut() const { return cut_ || stalled_; }
  // Whether the reader took the answer too slowly: what it has not taken is dropped with the connection.
  bool stalled() const { return stalled_; }
  bool hasBuffered() const { return begin_ < end_; }

  bool is_readable() const override { return hasBuffered() || waitFor(sock_, POLLIN, readBy_); }

  // Waits until the socket takes more, within the drain window (the first
  // begins with the answer's first write); a window that ends below the floor
  // cuts the answer, one that reaches it starts the next.
  bool is_writable() const override {
    if (!windowEnd_) windowEnd_ = Clock::now() + limits_.drainWindow;
    for (;;) {
      auto now = Clock::now();
      if (now >= *windowEnd_) {
        if (drained_ < limits_.drainFloor) {
          stalled_ = true;
          return false;
        }
        windowEnd_ = now + limits_.drainWindow;
        drained_ = 0;
      }
      if (waitFor(sock_, POLLOUT, *windowEnd_)) return true;
    }
  }

  ssize_t read(char* ptr, std::size_t size) override {
    if (budget_ == 0 || (!hasBuffered() && !waitFor(sock_, POLLIN, readBy_))) {
      cut_ = true;
      return -1;
    }
    if (!hasBuffered()) {
      ssize_t got = recv(sock_, buffer_, sizeof buffer_, 0);
      if (got <= 0) return got;
      begin_ = 0;
      end_ = static_cast<std::size_t>(got);
    }
    std::size_t n = std::min({size, end_ - begin_, budget_});
    std::copy_n(buffer_ + begin_, n, ptr);
    begin_ += n;
    budget_ -= n;
    return static_cast<ssize_t>(n);
  }

  // Writes all of ptr or fails: never blocks past the drain rule, since each
  // send takes only what the socket has room for.
  ssize_t write(const char* ptr, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      if (!is_writable()) return -1;
      ssize_t sent = send(sock_, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
      if (sent > 0) {
        done += static_cast<std::size_t>(sent);
        drained_ += static_cast<std::size_t>(sent);
      }
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  const ConnectionLimits& limits_;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t budget_ = 0;
  Clock::time_point readBy_;
  // The drain window moves on as the answer is written, from the const checks too.
  mutable std::optional<Clock::time_point> windowEnd_;
  mutable std::size_t drained_ = 0;
  bool cut_ = false;
  mutable bool stalled_ = false;
};

// Leaves Range to the handlers: they answer it with the resource's tag and
// length in view (If-Range, 416), which the library's own handling does not.
void leaveRangesToHandlers(httplib::Request& request) { request.ranges.clear(); }

}  // namespace

GuardedServer::GuardedServer(ConnectionLimits limits) : limits_(limits) {
  set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  set_payload_max_length(limits_.maxRequestBytes);
  new_task_queue = [threads = limits_.threads] { return new httplib::ThreadPool(threads); };
}

int GuardedServer::bindLoopback(int port) {
  int bound = port;
  if (port == 0) {
    bound = bind_to_any_port("127.0.0.1");
  } else if (!bind_to_port("127.0.0.1", port)) {
    bound = -1;
  }
  // The library listens with a backlog of 5: a burst of connections beyond it would wait a second to retry.
  if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
  return bound > 0 ? bound : -1;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  DeadlineStream stream(sock, limits_);
  bool served = false;
  for (std::size_t count = 0; count < limits_.maxRequests; ++count) {
    // The next request: its first byte within the idle time, looking out for the server's stop meanwhile.
    auto idleUntil = Clock::now() + limits_.idle;
    bool arrived = stream.hasBuffered();
    while (!arrived && svr_sock_ != INVALID_SOCKET && Clock::now() < idleUntil) {
      auto step = std::min(Clock::now() + kStopCheck, idleUntil);
      arrived = waitFor(sock, POLLIN, step);
    }
    if (!arrived || svr_sock_ == INVALID_SOCKET) break;
    auto now = Clock::now();
    stream.start(now + limits_.request, limits_.maxRequestBytes);
    bool closed = false;
    served = process_request(stream, count + 1 == limits_.maxRequests, closed, leaveRangesToHandlers);
    if (!served || closed || stream.cut()) break;
  }
  if (stream.stalled()) {
    // Reset rather than close: the unsent rest would otherwise wait in the socket for the reader.
    linger reset{1, 0};
    setsockopt(sock, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
  } else {
    shutdown(sock, SHUT_RDWR);
  }
  close(sock);
  return served;
}
