// A narration whose transfer breaks off is resumed through the landing screen
// against the sample server itself (its own code, in this process on a free
// port), reached through a relay that cuts the first narration answer short.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <list>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SampleServer.h"
#include "guide/models/ToursModel.h"
#include "platform/ui/ScreenNavigator.h"
#include "support/AppFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSite = fs::path(VELMORA_SOURCE_DIR) / "data/sample-site";

int listenOnFreePort(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A TCP relay on a free loopback port to 127.0.0.1:target. The first
// connection that carries a request holding `marker` is closed once `limit`
// bytes of the answers after that request have passed; every other byte passes
// as it comes. Every connection ends when either side closes or the relay goes.
class CuttingRelay {
 public:
  CuttingRelay(int target, std::string marker, std::size_t limit)
      : target_(target), marker_(std::move(marker)), limit_(limit), listener_(listenOnFreePort(port_)) {
    if (listener_ >= 0) accepting_ = std::thread([this] { accept(); });
  }
  ~CuttingRelay() {
    stop_ = true;
    if (accepting_.joinable()) accepting_.join();
    for (auto& pump : pumps_) pump.join();
    if (listener_ >= 0) close(listener_);
  }
  CuttingRelay(const CuttingRelay&) = delete;
  CuttingRelay& operator=(const CuttingRelay&) = delete;

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  bool cut() const { return cut_; }

 private:
  void accept() {
    while (!stop_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      int server = connectTo(target_);
      if (server < 0) {
        close(client);
        continue;
      }
      pumps_.emplace_back([this, client, server] { pump(client, server); });
    }
  }

  void pump(int client, int server) {
    bool cutting = false;
    std::size_t passed = 0;
    std::string request;  // what the client sent since the last answer began
    char buffer[4096];
    while (!stop_) {
      pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (poll(fds, 2, 50) <= 0) continue;
      if (fds[0].revents) {
        ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0 || send(server, buffer, static_cast<std::size_t>(got), MSG_NOSIGNAL) != got) break;
        request.append(buffer, static_cast<std::size_t>(got));
        if (!cutting && request.find(marker_) != std::string::npos && !armedOnce_.exchange(true)) cutting = true;
      }
      if (fds[1].revents) {
        ssize_t got = recv(server, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.clear();
        std::size_t pass = static_cast<std::size_t>(got);
        if (cutting) pass = std::min(pass, limit_ - passed);
        if (send(client, buffer, pass, MSG_NOSIGNAL) != static_cast<ssize_t>(pass)) break;
        passed += cutting ? pass : 0;
        if (cutting && passed == limit_) {
          cut_ = true;
          break;
        }
      }
    }
    close(client);
    close(server);
  }

  int target_;
  std::string marker_;
  std::size_t limit_;
  int port_ = 0;
  int listener_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> armedOnce_{false};
  std::atomic<bool> cut_{false};
  std::thread accepting_;
  std::list<std::thread> pumps_;  // touched by the accepting thread only, until it is joined
};

// What the sample server was asked for a narration and how it answered, before any byte went out.
struct Exchange {
  std::string path, range, ifRange;
  int status;
  std::string etag, contentRange;
};

std::string fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(NarrationResumeTest, ANarrationCutOffResumesWithARangeOfTheSameVersion) {
  SampleServer sample(kSite, std::nullopt);
  const int port = sample.start(0);
  ASSERT_GT(port, 0);
  std::mutex mutex;
  std::vector<Exchange> exchanges;
  sample.server().set_post_routing_handler([&](const httplib::Request& req, httplib::Response& res) {
    if (!req.path.starts_with("/appsync/toursaudio/")) return;
    std::lock_guard lock(mutex);
    exchanges.push_back({req.path.substr(20), req.get_header_value("Range"), req.get_header_value("If-Range"),
                         res.status, res.get_header_value("ETag"), res.get_header_value("Content-Range")});
  });
  // The answer's head and the first 2000 bytes or so of the first narration's 4176.
  CuttingRelay relay(port, "GET /appsync/toursaudio/", 2300);

  support::AppOptions options;
  options.start = false;
  support::AppFixture fx(options);
  fx.settings.syncServer = relay.baseUrl();
  fx.start();
  auto& nav = *fx.app().findAs<platform::ScreenNavigator>("rightNav");
  nav.pushScreen("ToursView");
  fx.driver().settle();
  guide::ToursModel::getInstance().selectedTour = "treme";
  nav.pushScreen("ToursLandingView");
  fx.driver().settle();
  ASSERT_EQ(nav.activeScreen()->currentState(), "prompt");

  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  ASSERT_TRUE(relay.cut());
  EXPECT_EQ(nav.activeScreen()->currentState(), "prompt");
  const std::string first = "0236Treme_01.mp3";
  EXPECT_FALSE(fs::exists(fx.storageDir / first));

  ASSERT_TRUE(fx.driver().tap("downloadButton"));
  EXPECT_EQ(nav.activeScreen()->currentState(), "default");
  std::lock_guard lock(mutex);
  ASSERT_GE(exchanges.size(), 2u);
  const Exchange& whole = exchanges[0];
  const Exchange& rest = exchanges[1];
  EXPECT_EQ(whole.path, first);
  EXPECT_EQ(whole.range, "");
  EXPECT_EQ(whole.status, 200);
  ASSERT_EQ(rest.path, first);
  const std::string served = fileBytes(kSite / "appsync/toursaudio" / first);
  ASSERT_TRUE(rest.range.starts_with("bytes=") && rest.range.ends_with("-")) << rest.range;
  const std::size_t from = std::stoul(rest.range.substr(6));
  EXPECT_GT(from, 0u);
  EXPECT_LT(from, served.size());
  EXPECT_EQ(rest.ifRange, whole.etag);
  EXPECT_EQ(rest.status, 206);
  EXPECT_EQ(rest.contentRange,
            "bytes " + std::to_string(from) + "-" + std::to_string(served.size() - 1) + "/" + std::to_string(served.size()));

  // Every narration of the tour, the resumed one too, holds the served file byte for byte.
  EXPECT_EQ(exchanges.size(), 10u);
  for (int n = 1; n <= 9; ++n) {
    const std::string name = "0236Treme_0" + std::to_string(n) + ".mp3";
    EXPECT_TRUE(fileBytes(fx.storageDir / name) == fileBytes(kSite / "appsync/toursaudio" / name)) << name;
  }
}

}  // namespace
