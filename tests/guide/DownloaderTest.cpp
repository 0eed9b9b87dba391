// The narration downloader against servers on loopback: what a complete,
// refused, failed, foreign, oversized or cut-off transfer leaves in storage and
// announces, and when a later transfer continues a cut-off one.
#include "guide/net/Downloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "guide/net/DownloadEvent.h"
#include "guide/net/PartialRecords.h"
#include "platform/media/AudioPlayer.h"
#include "support/GuideFixture.h"
#include "support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using guide::DownloadEvent;
using guide::Downloader;

const fs::path kSiteAudio = fs::path(VELMORA_SOURCE_DIR) / "data/sample-site/appsync/toursaudio";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

const std::string kMp3 = readFile(kSiteAudio / "LGBT-6-3.mp3");
const std::string kOtherMp3 = readFile(kSiteAudio / "LGBT-6-1.mp3");
const std::size_t kHalf = 4000;
const std::string kTag = "\"a1\"";

// Narration requests as the build makes them, with a bound and an idle time-out small enough for a test.
platform::HttpOptions narrationOptions() {
  platform::HttpOptions options;
  options.totalTimeoutMs = 0;
  options.idleTimeoutMs = 1000;
  options.maxBodyBytes = 64 * 1024;
  return options;
}

// httplib answers a Range by itself; forgetting the request's ranges makes a server that ignores them.
void ignoreRange(const httplib::Request& request) { const_cast<httplib::Request&>(request).ranges.clear(); }

// Promises the whole body, sends its first kHalf bytes and drops the connection.
// Names tag as its ETag (none when empty), unless the answer already names one.
void serveCutOff(httplib::Response& r, const std::string& body, const std::string& tag = kTag) {
  if (!tag.empty() && !r.has_header("ETag")) r.set_header("ETag", tag);
  r.set_content_provider(body.size(), "audio/mpeg", [&body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
    if (offset > 0) return false;
    sink.write(body.data(), kHalf);
    return true;
  });
}

class DownloaderTest : public ::testing::Test {
 protected:
  DownloaderTest()
      : fx(false),
        downloader(make()),
        log(downloader, {Downloader::OPEN, Downloader::DATA, Downloader::COMPLETE, DownloadEvent::DOWNLOAD_COMPLETE,
                         DownloadEvent::DOWNLOAD_ERROR}) {
    auto& s = server.server();
    s.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
      std::lock_guard lock(mutex_);
      ranges_.push_back(request.get_header_value("Range"));
      ifRanges_.push_back(request.get_header_value("If-Range"));
      return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Get("/a.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content(kMp3, "audio/mpeg"); });
    s.Get("/b.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content(kOtherMp3, "audio/mpeg"); });
    s.Get("/empty.mp3", [](const httplib::Request&, httplib::Response& r) { r.set_content("", "audio/mpeg"); });
    s.Get("/portal.mp3", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("<html><head><title>Sign in to the Wi-Fi</title></head><body>Accept the terms</body></html>",
                    "text/html");
    });
    s.Get("/cut.mp3", [](const httplib::Request&, httplib::Response& r) { serveCutOff(r, kMp3); });
    // Sends kHalf bytes, then nothing until the server stops.
    s.Get("/stall.mp3", [this](const httplib::Request&, httplib::Response& r) {
      r.set_header("ETag", kTag);
      r.set_content_provider(kMp3.size(), "audio/mpeg", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        if (offset > 0) {
          server.holdUntilStopped();
          return false;
        }
        sink.write(kMp3.data(), kHalf);
        return true;
      });
    });
  }

  // A downloader as the landing screen makes one: on these records, with the MP3 check.
  Downloader make(guide::PartialRecords* on = nullptr) {
    return Downloader(fx.loop, fx.http, fx.files, narrationOptions(), on ? *on : records,
                      platform::AudioPlayer::hasMpegFrames);
  }
  std::string url(const std::string& path) const { return server.baseUrl() + path; }
  std::vector<std::string> storageFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fx.storageDir)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::string stored(const std::string& name) const { return fx.files.readStorage(name).value_or("<none>"); }
  std::vector<std::string> ranges() {
    std::lock_guard lock(mutex_);
    return ranges_;
  }
  std::vector<std::string> ifRanges() {
    std::lock_guard lock(mutex_);
    return ifRanges_;
  }
  void clearRequests() {
    std::lock_guard lock(mutex_);
    ranges_.clear();
    ifRanges_.clear();
  }
  void run(const std::string& path, const std::string& name) {
    log.types.clear();
    downloader.download(url(path), name);
    fx.loop.runUntilIdle();
  }

  support::TestHttpServer server;
  support::GuideFixture fx;
  guide::PartialRecords records;
  Downloader downloader;
  support::EventLog log;
  std::mutex mutex_;
  std::vector<std::string> ranges_;
  std::vector<std::string> ifRanges_;
};

const std::string kResume = "bytes=" + std::to_string(kHalf) + "-";

TEST_F(DownloaderTest, ACompleteTransferLeavesTheWholeBodyThenAnnouncesIt) {
  std::vector<DownloadEvent> events;
  auto completes = downloader.addEventListener(DownloadEvent::DOWNLOAD_COMPLETE, [&](const platform::Event& e) {
    events.push_back(dynamic_cast<const DownloadEvent&>(e));
  });
  downloader.download(url("/a.mp3"), "a.mp3");
  EXPECT_TRUE(log.types.empty()) << "nothing inside the call";
  EXPECT_FALSE(fs::exists(fx.storageDir / "a.mp3")) << "no file under its name before the body is complete";
  fx.loop.runUntilIdle();
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
  EXPECT_TRUE(stored("a.mp3") == kMp3);
  EXPECT_EQ(storageFiles(), std::vector<std::string>{"a.mp3"});
  EXPECT_EQ(ranges(), std::vector<std::string>{""}) << "nothing to continue: the whole file is asked for";
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].url, url("/a.mp3"));
  EXPECT_EQ(events[0].file, fx.storageDir / "a.mp3");
  EXPECT_TRUE(events[0].bubbles());
  EXPECT_EQ(events[0].toString(), "[Event type=\"DownloadComplete\" bubbles=true cancelable=false]: " + url("/a.mp3") +
                                      " -> file://" + (fx.storageDir / "a.mp3").string());
}

TEST_F(DownloaderTest, TransfersChainFromEachCompletionAndReplaceOldContent) {
  std::ofstream(fx.storageDir / "b.mp3") << "old content";
  std::vector<std::string> queue = {"b.mp3"};
  int completed = 0;
  auto next = downloader.addEventListener(DownloadEvent::DOWNLOAD_COMPLETE, [&](const platform::Event&) {
    ++completed;
    if (queue.empty()) return;
    auto name = queue.back();
    queue.pop_back();
    downloader.download(url("/" + name), name);
    EXPECT_EQ(stored("b.mp3"), "old content") << "the old file stays whole until the new one is";
  });
  run("/a.mp3", "a.mp3");
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(downloader.url, url("/b.mp3"));
  EXPECT_TRUE(stored("a.mp3") == kMp3);
  EXPECT_TRUE(stored("b.mp3") == kOtherMp3);
}

// A failed transfer is announced and leaves storage as it was: no file that a
// later visit could take for a complete narration, and nothing to continue.
TEST_F(DownloaderTest, FailuresAreAnnouncedAndLeaveNoFile) {
  // Says it holds more than any narration may, and never sends it.
  server.server().Get("/huge.mp3", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(std::size_t{1} << 40, "audio/mpeg",
                           [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
  });
  // No Content-Length, and more than the bound: it ends by itself at four times the bound.
  const std::size_t endlessEnd = 4 * static_cast<std::size_t>(narrationOptions().maxBodyBytes);
  server.server().Get("/endless.mp3", [endlessEnd](const httplib::Request&, httplib::Response& r) {
    r.set_chunked_content_provider("audio/mpeg", [endlessEnd](std::size_t offset, httplib::DataSink& sink) {
      if (offset >= endlessEnd) {
        sink.done();
        return true;
      }
      sink.write(kMp3.data(), kMp3.size());
      return true;
    });
  });
  struct Case {
    const char* what;
    std::string url;
    const char* name;
    std::vector<std::string> notices;
  };
  const Case cases[] = {
      {"not found", url("/missing.mp3"), "missing.mp3", {"open", "DownloadError"}},
      {"a captive portal's page", url("/portal.mp3"), "portal.mp3", {"open", "DownloadError"}},
      {"an empty body", url("/empty.mp3"), "empty.mp3", {"open", "DownloadError"}},
      {"over the bound by its Content-Length", url("/huge.mp3"), "huge.mp3", {"open", "DownloadError"}},
      {"over the bound as it arrives", url("/endless.mp3"), "endless.mp3", {"open", "DownloadError"}},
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
    EXPECT_EQ(storageFiles(), std::vector<std::string>{});
  }
  EXPECT_FALSE(fs::exists(fx.root / "a.mp3"));
}

// A transfer cut off after an answer with a strong ETag began keeps what came,
// and only that, as a partial file; the next one asks for the rest of that
// version and ends with the whole file, whether the server sends the rest
// (206) or everything again (200).
TEST_F(DownloaderTest, ACutOffTransferIsContinuedWhereTheServerAllowsAndStartedOverWhereNot) {
  struct Case {
    const char* what;
    bool honoursRange;
  };
  for (const Case c : {Case{"honours Range", true}, Case{"ignores Range", false}}) {
    SCOPED_TRACE(c.what);
    const std::string path = c.honoursRange ? "/resumable.mp3" : "/whole.mp3";
    int served = 0;
    server.server().Get(path, [&, honours = c.honoursRange](const httplib::Request& request, httplib::Response& r) {
      if (++served == 1) return serveCutOff(r, kMp3);
      if (!honours) ignoreRange(request);
      r.set_header("ETag", kTag);
      r.set_content(kMp3, "audio/mpeg");
    });
    clearRequests();
    const std::string name = path.substr(1);

    run(path, name);
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "DownloadError"}));
    EXPECT_EQ(storageFiles(), std::vector<std::string>{name + ".partial"}) << "nothing under the narration's name";
    EXPECT_TRUE(stored(name + ".partial") == kMp3.substr(0, kHalf));

    run(path, name);
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
    EXPECT_EQ(ranges(), (std::vector<std::string>{"", kResume}));
    EXPECT_EQ(ifRanges(), (std::vector<std::string>{"", kTag}));
    EXPECT_TRUE(stored(name) == kMp3) << stored(name).size() << " bytes";
    EXPECT_EQ(storageFiles(), std::vector<std::string>{name});
    fx.files.removeFromStorage(name);
  }
}

// A 206 that cannot continue the partial, whatever the reason, has one
// outcome: the partial goes and the file is fetched whole at once, in the
// same transfer.
TEST_F(DownloaderTest, ARangeAnswerThatCannotContinueThePartialFetchesTheFileWholeAtOnce) {
  const std::string size = std::to_string(kMp3.size());
  const std::string rest = "bytes " + std::to_string(kHalf) + "-" + std::to_string(kMp3.size() - 1) + "/";
  struct Case {
    const char* what;
    int status;
    std::string etag;
    std::string contentRange;
    std::string body;
  };
  const Case cases[] = {
      {"another start", 206, kTag, "bytes 100-" + std::to_string(kMp3.size() - 1) + "/" + size, kMp3.substr(100)},
      {"no Content-Range", 206, kTag, "", kMp3},
      {"another tag", 206, "\"a2\"", rest + size, kMp3.substr(kHalf)},
      {"no tag", 206, "", rest + size, kMp3.substr(kHalf)},
      {"another whole length", 206, kTag, rest + std::to_string(kMp3.size() + 1), kMp3.substr(kHalf)},
      {"no such range", 416, kTag, "", ""},
  };
  const Case* current = nullptr;
  int served = 0;
  server.server().Get("/odd.mp3", [&](const httplib::Request& request, httplib::Response& r) {
    if (++served == 1) return serveCutOff(r, kMp3);
    ignoreRange(request);
    if (!request.has_header("Range")) {
      r.set_header("ETag", kTag);
      return r.set_content(kMp3, "audio/mpeg");
    }
    r.status = current->status;
    if (!current->etag.empty()) r.set_header("ETag", current->etag);
    if (!current->contentRange.empty()) r.set_header("Content-Range", current->contentRange);
    r.set_content(current->body, "audio/mpeg");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    current = &c;
    served = 0;
    clearRequests();
    run("/odd.mp3", "odd.mp3");
    run("/odd.mp3", "odd.mp3");
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
    EXPECT_EQ(ranges(), (std::vector<std::string>{"", kResume, ""}));
    EXPECT_TRUE(stored("odd.mp3") == kMp3) << stored("odd.mp3").size() << " bytes";
    EXPECT_EQ(storageFiles(), std::vector<std::string>{"odd.mp3"});
    fx.files.removeFromStorage("odd.mp3");
  }
}

// A partial file that already holds the whole narration (its answer, of no
// stated length, was cut off after the last byte) is refused a range (416):
// the file is fetched whole at once.
TEST_F(DownloaderTest, ARefusedRangeFetchesTheWholeFileAtOnce) {
  int served = 0;
  server.server().Get("/all.mp3", [&](const httplib::Request&, httplib::Response& r) {
    r.set_header("ETag", "\"v1\"");
    if (++served > 1) return r.set_content(kMp3, "audio/mpeg");
    r.set_chunked_content_provider("audio/mpeg", [](std::size_t offset, httplib::DataSink& sink) {
      if (offset > 0) return false;
      sink.write(kMp3.data(), kMp3.size());
      return true;
    });
  });
  run("/all.mp3", "all.mp3");
  EXPECT_TRUE(stored("all.mp3.partial") == kMp3);
  run("/all.mp3", "all.mp3");
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
  EXPECT_EQ(ranges(), (std::vector<std::string>{"", "bytes=" + std::to_string(kMp3.size()) + "-", ""}));
  EXPECT_TRUE(stored("all.mp3") == kMp3);
  EXPECT_EQ(storageFiles(), std::vector<std::string>{"all.mp3"});
}

// The rest of a narration is taken only from the version its partial came
// from. The second version here has the same length and differs before the
// point where the first answer broke off, so a file spliced from the two
// equals neither. With a strong ETag the rest is asked for with If-Range, and
// a changed file arrives whole whether the server honours If-Range or not;
// with no tag, or a weak one, nothing can be continued: the cut-off transfer
// drops its partial and the next starts over without a range.
TEST_F(DownloaderTest, ANarrationChangedBetweenTransfersIsFetchedWholeNeverSpliced) {
  std::string second = kMp3;
  second[kHalf / 2] ^= 0x55;
  struct Case {
    const char* what;
    std::string firstTag;
    std::string secondTag;
    bool honoursIfRange;
    std::vector<std::string> ranges;
    std::vector<std::string> ifRanges;
  };
  const Case cases[] = {
      {"strong tag, the server honours If-Range", "\"v1\"", "\"v2\"", true, {"", kResume}, {"", "\"v1\""}},
      {"strong tag, the server ignores If-Range", "\"v1\"", "\"v2\"", false, {"", kResume, ""}, {"", "\"v1\"", ""}},
      {"no tag", "", "", false, {"", ""}, {"", ""}},
      {"weak tag", "W/\"v1\"", "W/\"v2\"", false, {"", ""}, {"", ""}},
  };
  const Case* current = nullptr;
  int served = 0;
  server.server().Get("/changed.mp3", [&](const httplib::Request& request, httplib::Response& r) {
    const std::string& tag = served == 0 ? current->firstTag : current->secondTag;
    if (++served == 1) return serveCutOff(r, kMp3, tag);
    if (!tag.empty()) r.set_header("ETag", tag);
    if (current->honoursIfRange && request.get_header_value("If-Range") != tag) ignoreRange(request);
    r.set_content(second, "audio/mpeg");
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    current = &c;
    served = 0;
    clearRequests();
    run("/changed.mp3", "changed.mp3");
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "DownloadError"}));
    run("/changed.mp3", "changed.mp3");
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "complete", "DownloadComplete"}));
    EXPECT_TRUE(stored("changed.mp3") == second) << "the file kept is wholly the second version";
    EXPECT_EQ(storageFiles(), std::vector<std::string>{"changed.mp3"});
    EXPECT_EQ(ranges(), c.ranges);
    EXPECT_EQ(ifRanges(), c.ifRanges);
    fx.files.removeFromStorage("changed.mp3");
  }
}

// A success other than 206 to a range request sends the whole file (203) or
// nothing (204): either way the partial starts over, so what arrives is never
// added to the old beginning.
TEST_F(DownloaderTest, AnotherSuccessToARangeStartsThePartialOver) {
  struct Case {
    int status;
    std::vector<std::string> events;
    std::string stored;
  };
  const Case cases[] = {
      {203, {"open", "data", "complete", "DownloadComplete"}, kMp3},
      {204, {"open", "DownloadError"}, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const std::string path = "/status" + std::to_string(c.status) + ".mp3";
    const std::string name = path.substr(1);
    int served = 0;
    server.server().Get(path, [&, status = c.status](const httplib::Request& request, httplib::Response& r) {
      r.set_header("ETag", "\"v1\"");
      if (++served == 1) return serveCutOff(r, kMp3);
      ignoreRange(request);
      r.status = status;
      if (status != 204) r.set_content(kMp3, "audio/mpeg");
    });
    run(path, name);
    run(path, name);
    EXPECT_EQ(log.types, c.events);
    EXPECT_TRUE(stored(name) == c.stored) << stored(name).size() << " bytes";
  }
}

// A partial that nothing ties to the URL asked for (one an earlier run left,
// one of another URL) is not continued: the whole file is asked for.
TEST_F(DownloaderTest, APartialOfUnknownOriginIsStartedOver) {
  std::ofstream(fx.storageDir / "left.mp3.partial", std::ios::binary) << kOtherMp3.substr(0, kHalf);
  run("/a.mp3", "left.mp3");
  run("/cut.mp3", "moved.mp3");
  EXPECT_TRUE(stored("moved.mp3.partial") == kMp3.substr(0, kHalf));
  run("/b.mp3", "moved.mp3");
  EXPECT_EQ(ranges(), (std::vector<std::string>{"", "", ""}));
  EXPECT_TRUE(stored("left.mp3") == kMp3);
  EXPECT_TRUE(stored("moved.mp3") == kOtherMp3);
}

// The records of a run's partials outlive any one downloader: another
// downloader given the same records continues a partial, one given other
// records (another run's) starts it over.
TEST_F(DownloaderTest, APartialIsContinuedByAnyDownloaderOnTheSameRecords) {
  int served = 0;
  server.server().Get("/once.mp3", [&](const httplib::Request&, httplib::Response& r) {
    if (++served == 1) return serveCutOff(r, kMp3);
    r.set_header("ETag", kTag);
    r.set_content(kMp3, "audio/mpeg");
  });
  guide::PartialRecords otherRun;
  struct Case {
    const char* what;
    guide::PartialRecords* second;
    std::string range;
  };
  for (const Case& c : {Case{"the same records", &records, kResume}, Case{"another run's records", &otherRun, ""}}) {
    SCOPED_TRACE(c.what);
    served = 0;
    clearRequests();
    for (guide::PartialRecords* on : {&records, c.second}) {
      Downloader landing = make(on);
      landing.download(url("/once.mp3"), "once.mp3");
      fx.loop.runUntilIdle();
    }
    EXPECT_EQ(ranges(), (std::vector<std::string>{"", c.range}));
    EXPECT_TRUE(stored("once.mp3") == kMp3);
    EXPECT_EQ(storageFiles(), std::vector<std::string>{"once.mp3"});
    fx.files.removeFromStorage("once.mp3");
  }
}

// A resume that meets a passing failure (a server error, too many requests)
// keeps the partial for the next one; an answer that says the narration is
// gone or refused drops it.
TEST_F(DownloaderTest, AFailedResumeKeepsThePartialOnlyWhenTheFailureMayPass) {
  struct Case {
    int status;
    bool kept;
  };
  int status = 0;
  int served = 0;
  server.server().Get("/flaky.mp3", [&](const httplib::Request& request, httplib::Response& r) {
    r.set_header("ETag", kTag);
    if (++served == 1) return serveCutOff(r, kMp3);
    if (served == 2) {
      ignoreRange(request);
      r.status = status;
      return r.set_content("not now", "text/plain");
    }
    r.set_content(kMp3, "audio/mpeg");
  });
  for (const Case c : {Case{503, true}, Case{500, true}, Case{429, true}, Case{408, true}, Case{404, false},
                       Case{410, false}, Case{403, false}}) {
    SCOPED_TRACE(c.status);
    status = c.status;
    served = 0;
    clearRequests();
    run("/flaky.mp3", "flaky.mp3");
    run("/flaky.mp3", "flaky.mp3");
    EXPECT_EQ(log.types, (std::vector<std::string>{"open", "DownloadError"}));
    EXPECT_EQ(fs::exists(fx.storageDir / "flaky.mp3.partial"), c.kept);
    run("/flaky.mp3", "flaky.mp3");
    EXPECT_EQ(ranges(), (std::vector<std::string>{"", kResume, c.kept ? kResume : ""}));
    EXPECT_TRUE(stored("flaky.mp3") == kMp3);
    fx.files.removeFromStorage("flaky.mp3");
  }
}

// A range answer that stops short of the file's end is not taken for the whole
// narration: its bytes stay in the partial, and the next transfer asks for the rest.
TEST_F(DownloaderTest, ARangeAnswerEndingShortOfTheWholeIsContinuedNotCommitted) {
  constexpr std::size_t kPiece = 1000;
  int served = 0;
  server.server().Get("/capped.mp3", [&](const httplib::Request& request, httplib::Response& r) {
    r.set_header("ETag", kTag);
    if (++served == 1) return serveCutOff(r, kMp3);
    if (served == 2) {
      ignoreRange(request);
      r.status = 206;
      r.set_header("Content-Range", "bytes " + std::to_string(kHalf) + "-" + std::to_string(kHalf + kPiece - 1) +
                                        "/" + std::to_string(kMp3.size()));
      return r.set_content(kMp3.substr(kHalf, kPiece), "audio/mpeg");
    }
    r.set_content(kMp3, "audio/mpeg");
  });
  run("/capped.mp3", "capped.mp3");
  run("/capped.mp3", "capped.mp3");
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "DownloadError"}));
  EXPECT_EQ(storageFiles(), std::vector<std::string>{"capped.mp3.partial"});
  EXPECT_TRUE(stored("capped.mp3.partial") == kMp3.substr(0, kHalf + kPiece));
  run("/capped.mp3", "capped.mp3");
  EXPECT_EQ(ranges(), (std::vector<std::string>{"", kResume, "bytes=" + std::to_string(kHalf + kPiece) + "-"}));
  EXPECT_TRUE(stored("capped.mp3") == kMp3);
}

// A narration has no total time-out: a slow but steady one arrives, however
// long it takes, while one that stops sending fails after the idle time-out.
TEST_F(DownloaderTest, ASlowTransferArrivesAndAStalledOneFailsOnItsIdleTimeOut) {
  server.server().Get("/slow.mp3", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(kMp3.size(), "audio/mpeg", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
      const std::size_t piece = std::min<std::size_t>(kMp3.size() - offset, kMp3.size() / 6 + 1);
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      sink.write(kMp3.data() + offset, piece);
      return true;
    });
  });
  const auto started = std::chrono::steady_clock::now();
  run("/slow.mp3", "slow.mp3");
  EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1200))
      << "the transfer outlasts the idle time-out";
  EXPECT_EQ(log.types.back(), "DownloadComplete");
  EXPECT_TRUE(stored("slow.mp3") == kMp3);

  run("/stall.mp3", "stall.mp3");
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "DownloadError"}));
  EXPECT_FALSE(fs::exists(fx.storageDir / "stall.mp3"));
  EXPECT_TRUE(stored("stall.mp3.partial") == kMp3.substr(0, kHalf)) << "kept to be continued";
}

TEST_F(DownloaderTest, ADownloaderGoneMidTransferLeavesNothingUnderTheName) {
  {
    Downloader shortLived = make();
    shortLived.download(url("/stall.mp3"), "gone.mp3");
    auto waited = std::chrono::steady_clock::now();
    while (!fs::exists(fx.storageDir / "gone.mp3.partial") ||
           fs::file_size(fx.storageDir / "gone.mp3.partial") < kHalf) {
      if (!fx.loop.runOnce()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(5));
    }
  }
  fx.loop.runUntilIdle();
  EXPECT_EQ(storageFiles(), std::vector<std::string>{"gone.mp3.partial"});
}

// A download asked for while the finished file is put in place (here from the
// "data" notice, sent as the commit begins) starts once it is: the first file
// is whole under its name, its completion is not announced, the second one is.
TEST_F(DownloaderTest, ADownloadDuringACommitStartsWhenTheFileIsInPlace) {
  bool asked = false;
  auto next = downloader.addEventListener(Downloader::DATA, [&](const platform::Event&) {
    if (std::exchange(asked, true)) return;
    downloader.download(url("/b.mp3"), "b.mp3");
  });
  run("/a.mp3", "a.mp3");
  EXPECT_EQ(log.types, (std::vector<std::string>{"open", "data", "open", "data", "complete", "DownloadComplete"}));
  EXPECT_EQ(downloader.url, url("/b.mp3"));
  EXPECT_TRUE(stored("a.mp3") == kMp3);
  EXPECT_TRUE(stored("b.mp3") == kOtherMp3);
}

}  // namespace
