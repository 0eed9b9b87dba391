// How long the event loop stalls while the narration downloader finishes
// files under disk load. A loopback server sends narrations of --mb MB each
// (a sample MP3 repeated); a second thread keeps the same disk busy, writing
// and syncing 16 MB at a time; a ticker on the loop, due every millisecond,
// records the longest gap between two of its ticks. It prints the longest
// gap of the whole run and the longest one that ended with a finished
// narration's completion (the commit: its sync and rename).
//   commit_stall [--dir=FOLDER] [--files=N] [--mb=M] [--no-load]
// The folder (default: a new one in the current folder) must be on the disk
// to measure; a memory file system measures nothing.
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "guide/Settings.h"
#include "guide/net/DownloadEvent.h"
#include "guide/net/Downloader.h"
#include "guide/net/PartialRecords.h"
#include "platform/files/FileSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/loop/EventLoop.h"
#include "platform/media/AudioPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msOf(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string narration(std::size_t bytes) {
  std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "data/sample-site/appsync/toursaudio/0236Treme_03.mp3",
                   std::ios::binary);
  std::ostringstream read;
  read << in.rdbuf();
  const std::string one = read.str();
  std::string body;
  body.reserve(bytes + one.size());
  while (!one.empty() && body.size() < bytes) body += one;
  return body;
}

// Writes and syncs 16 MB at a time into one file of dir until stopped.
class DiskLoad {
 public:
  explicit DiskLoad(const fs::path& dir) : path_(dir / "load.bin") {
    thread_ = std::thread([this] {
      const std::string chunk(16 * 1024 * 1024, 'x');
      while (!stop_) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return;
        for (std::size_t done = 0; done < chunk.size();) {
          const auto n = ::write(fd, chunk.data() + done, chunk.size() - done);
          if (n <= 0) break;
          done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
      }
    });
  }
  ~DiskLoad() {
    stop_ = true;
    thread_.join();
    std::error_code ec;
    fs::remove(path_, ec);
  }

 private:
  fs::path path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  fs::path dir;
  int files = 8;
  std::size_t mb = 8;
  bool load = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--dir=")) dir = std::string(arg.substr(6));
    else if (arg.starts_with("--files=")) files = std::max(1, std::atoi(argv[i] + 8));
    else if (arg.starts_with("--mb=")) mb = std::max(1, std::atoi(argv[i] + 5));
    else if (arg == "--no-load") load = false;
    else {
      std::fprintf(stderr, "usage: %s [--dir=FOLDER] [--files=N] [--mb=M] [--no-load]\n", argv[0]);
      return 2;
    }
  }
  std::string root = ((dir.empty() ? fs::current_path() : dir) / "commit-stall-XXXXXX").string();
  if (!mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path storage = fs::path(root) / "storage";
  fs::create_directories(storage);

  const std::string body = narration(mb * 1024 * 1024);
  httplib::Server server;
  server.Get("/n.mp3", [&body](const httplib::Request&, httplib::Response& r) {
    r.set_header("ETag", "\"n1\"");
    r.set_content(body, "audio/mpeg");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  double longest = 0;
  double longestAtCommit = 0;
  {
    platform::EventLoop loop;
    platform::HttpClient http(loop);
    platform::FileSystem fileSystem(storage, storage);
    guide::Settings settings;
    settings.narrationMaxBytes = static_cast<std::int64_t>(body.size()) * 2;
    guide::PartialRecords records;
    guide::Downloader downloader(loop, http, fileSystem, settings.narrationRequest(), records,
                                 platform::AudioPlayer::hasMpegFrames);
    std::unique_ptr<DiskLoad> diskLoad = load ? std::make_unique<DiskLoad>(fs::path(root)) : nullptr;

    Clock::time_point lastTick = Clock::now();
    platform::Timer ticker;
    std::function<void()> tick = [&] {
      const auto now = Clock::now();
      longest = std::max(longest, msOf(now - lastTick));
      lastTick = now;
      ticker = loop.after(1, tick);
    };
    int done = 0;
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/n.mp3";
    auto next = [&] {
      std::string name = std::to_string(done);
      name += ".mp3";
      downloader.download(address, name);
    };
    auto completed = downloader.addEventListener(guide::DownloadEvent::DOWNLOAD_COMPLETE, [&](const platform::Event&) {
      longestAtCommit = std::max(longestAtCommit, msOf(Clock::now() - lastTick));
      if (++done == files) return loop.quit();
      next();
    });
    auto failed = downloader.addEventListener(guide::DownloadEvent::DOWNLOAD_ERROR, [&](const platform::Event&) {
      std::fprintf(stderr, "a transfer failed\n");
      loop.quit();
    });
    // Let the disk load build up before the first narration.
    std::this_thread::sleep_for(std::chrono::milliseconds(load ? 500 : 0));
    lastTick = Clock::now();
    ticker = loop.after(1, tick);
    next();
    loop.run();
    ticker.cancel();
    if (done != files) return 1;
  }
  server.stop();
  serving.join();
  std::error_code ec;
  fs::remove_all(root, ec);
  std::printf("%d narrations of %zu MB, %s\n", files, mb, load ? "under disk load" : "no disk load");
  std::printf("longest loop stall: %.1f ms\n", longest);
  std::printf("longest stall ending at a completion: %.1f ms\n", longestAtCommit);
  return 0;
}
