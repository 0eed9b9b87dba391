#include "GuardedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

// One connection's socket, read through a buffer. Reading and writing each
// stop at their own deadline, and reading stops after a byte budget; start()
// sets both for the next request, and cut() tells whether one of them ended it.
class DeadlineStream : public httplib::Stream {
 public:
  explicit DeadlineStream(int sock) : sock_(sock) {}

  void start(Clock::time_point readBy, Clock::time_point writeBy, std::size_t budget) {
    readBy_ = readBy;
    writeBy_ = writeBy;
    budget_ = budget;
    cut_ = false;
  }
  bool cut() const { return cut_; }
  bool hasBuffered() const { return begin_ < end_; }

  bool is_readable() const override { return hasBuffered() || waitFor(sock_, POLLIN, readBy_); }
  bool is_writable() const override { return waitFor(sock_, POLLOUT, writeBy_); }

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

  ssize_t write(const char* ptr, std::size_t size) override {
    if (!is_writable()) {
      cut_ = true;
      return -1;
    }
    return send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  int sock_;
  char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t budget_ = 0;
  bool cut_ = false;
  Clock::time_point readBy_;
  Clock::time_point writeBy_;
};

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
  DeadlineStream stream(sock);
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
    stream.start(now + limits_.request, now + limits_.response, limits_.maxRequestBytes);
    bool closed = false;
    served = process_request(stream, count + 1 == limits_.maxRequests, closed, nullptr);
    if (!served || closed || stream.cut()) break;
  }
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return served;
}
