// The narration downloader against a server on loopback: what a complete,
// empty, refused, failed or cut-off transfer leaves in storage and announces.
#include "guide/net/Downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "guide/net/DownloadEvent.h"
#include "support/GuideFixture.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using guide::DownloadEvent;
using guide::Downloader;

const std::string kBody(3000, 'x');

class DownloaderTest : public ::testing::Test {
 protected:
  DownloaderTest() : fx(false), downloader(fx.loop, fx.http, fx.files), log(downloader, {Downloader::OPEN, Downloader::DATA, Downloader::COMPLETE,
                                             DownloadEvent::DOWNLOAD_COMPLETE, DownloadEvent::DOWNLOAD_ERROR}) {
    auto& s = server.server();
    s.Get("/a.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content(kBody, "audio/mpeg"); });
    s.Get("/b.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content("bee", "audio/mpeg"); });
    s.Get("/empty.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "audio/mpeg"); });
    // Promises 3000 bytes, sends 1000 and drops the connection.
    s.Get("/cut.mp3", [](const httplib::Request&, httplib::Response& r) {
      r.set_content_provider(kBody.size(), "audio/mpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset > 0) return false;
        sink.write(kBody.data(), 1000);
        return true;
      });
    });
    completes = downloader.addEventListener(DownloadEvent::DOWNLOAD_COMPLETE, [this](const platform::Event& e) {
      events.push_back(dynamic_cast<const DownloadEvent&>(e));
    });
  }

  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  std::vector<std::string> storageFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fx.storageDir)) out.push_back(entry.path().filename().string());
    return out;
  }
  std::string stored(const std::string& name) const { return fx.files.readStorage(name).value_or("<none>"); }

  support::TestHttpServer server;
  support::GuideFixture fx;
  Downloader downloader;
  support::EventLog log;
  std::vector<DownloadEvent> events;
  platform::Subscription completes;
};

TEST_F(DownloaderTest, ACompleteTransferLeavesTheWholeBodyThenAnnouncesIt) {
  downloader.download(url("/a.mp3"), "a.mp3");
  EXPECT_TRUE(log.types.empty()) << "nothing inside the call";
  EXPECT_FALSE(fs::exists(fx.storageDir / "a.mp3")) << "no file under its name before the body is complete";
  fx.loop.runUntilIdle();
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
  EXPECT_EQ(stored("a.mp3"), kBody);
  EXPECT_EQ(storageFiles(), std::vector<std::string>{"a.mp3"});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].url, url("/a.mp3"));
  EXPECT_EQ(events[0].file, fx.storageDir / "a.mp3");
  EXPECT_TRUE(events[0].bubbles());
  EXPECT_EQ(events[0].toString(), "[Event type=\"DownloadComplete\" bubbles=true cancelable=false]: " + url("/a.mp3") +
                                      " -> file://" + (fx.storageDir / "a.mp3").string());
}

TEST_F(DownloaderTest, AnEmptyBodyMakesAnEmptyFileWithoutADataNotice) {
  downloader.download(url("/empty.mp3"), "empty.mp3");
  fx.loop.runUntilIdle();
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "complete", "DownloadComplete"}));
  EXPECT_EQ(stored("empty.mp3"), "");
}

TEST_F(DownloaderTest, TransfersChainFromEachCompletionAndReplaceOldContent) {
  std::ofstream(fx.storageDir / "b.mp3") << "old content";
  std::vector<std::string> queue = {"b.mp3"};
  auto next = downloader.addEventListener(DownloadEvent::DOWNLOAD_COMPLETE, [&](const platform::Event&) {
    if (queue.empty()) return;
    auto name = queue.back();
    queue.pop_back();
    downloader.download(url("/" + name), name);
    EXPECT_EQ(stored("b.mp3"), "old content") << "the old file stays whole until the new one is";
  });
  downloader.download(url("/a.mp3"), "a.mp3");
  fx.loop.runUntilIdle();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].url, url("/b.mp3"));
  EXPECT_EQ(downloader.url, url("/b.mp3"));
  EXPECT_EQ(stored("a.mp3"), kBody);
  EXPECT_EQ(stored("b.mp3"), "bee");
}

// A failed transfer is announced and leaves storage as it was: no file that a
// later visit could take for a complete narration.
TEST_F(DownloaderTest, FailuresAreAnnouncedAndLeaveNoFile) {
  struct Case {
    const char* what;
    std::string url;
    const char* name;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"not found", url("/missing.mp3"), "missing.mp3", {"open", "DownloadError"}},
      {"cut off", url("/cut.mp3"), "cut.mp3", {"open", "DownloadError"}},
      {"no server", "http://127.0.0.1:9/a.mp3", "dead.mp3", {"DownloadError"}},
      {"leaves storage", url("/a.mp3"), "../a.mp3", {"DownloadError"}},
      {"absolute", url("/a.mp3"), "/a.mp3", {"DownloadError"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log.types.clear();
    downloader.download(c.url, c.name);
    EXPECT_TRUE(log.types.empty());
    fx.loop.runUntilIdle();
    EXPECT_EQ(log.types, c.notices);
    EXPECT_TRUE(storageFiles().empty());
  }
  EXPECT_FALSE(fs::exists(fx.root / "a.mp3"));
  EXPECT_TRUE(events.empty());
}

TEST_F(DownloaderTest, ADownloaderGoneMidTransferLeavesNothing) {
  {
    Downloader shortLived(fx.loop, fx.http, fx.files);
    shortLived.download(url("/a.mp3"), "gone.mp3");
  }
  fx.loop.runUntilIdle();
  EXPECT_TRUE(storageFiles().empty());
}

}  // namespace
