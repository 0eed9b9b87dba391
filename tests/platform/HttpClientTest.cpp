/*
 * Runs HttpClient against a real HTTP server started inside the test program, so that redirects,
 * cut connections and time-outs come over actual sockets. A request starts inside getText or
 * getStream, but its callbacks run only while the test runs the event loop, and several checks
 * rely on that. The returned handle owns the request: dropping it cancels, so a test keeps it in a
 * variable until the loop is idle, or detaches it. What a stream delivers is gathered in a log and
 * compared as a sequence of notices.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/loop/EventLoop.h"
#include "support/TestHttpServer.h"

namespace platform {
namespace {

using support::TestHttpServer;

// A body of n bytes that shows where each byte belongs.
std::string patternBody(std::size_t n) {
  std::string body(n, '\0');
  // The i / 251 term shifts the letters by one every 251 bytes: byte 251 is 'q' where i * 7 alone
  // would give 'p'. Without it the pattern would repeat every 26 bytes, and a block lost or
  // swapped at such a distance would go unseen; with it the repeat is 26 * 251 = 6526 bytes.
  for (std::size_t i = 0; i < n; ++i) body[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return body;
}

// Everything a stream handed on, in the order it came.
struct StreamLog {
  std::vector<std::string> notices;  // "open 200", "data", "progress", "complete", "error ..."
  std::vector<HttpStreamHead> heads;
  std::string data;
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;

  // The handlers hold a pointer to this log, so it has to stay where it is and outlive the request
  // they are given to.
  HttpStreamHandlers handlers() {
    HttpStreamHandlers h;
    h.onHead = [this](const HttpStreamHead& head) {
      heads.push_back(head);
      notices.push_back("open " + std::to_string(head.status));
    };
    h.onData = [this](std::string_view bytes) {
      // Neighbouring pieces of data count as one notice, since how a body is split on its way can
      // vary from run to run: three pieces in a row still give a single "data".
      if (notices.empty() || notices.back() != "data") notices.push_back("data");
      data.append(bytes);
    };
    h.onProgress = [this](std::int64_t loaded, std::int64_t total) { progress.emplace_back(loaded, total); };
    h.onComplete = [this] { notices.push_back("complete"); };
    h.onError = [this](const std::string& error) { notices.push_back("error " + error); };
    return h;
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  HttpClientTest() {
    server_.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, Velmora", "text/plain");
    });
    server_.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.server().Get("/dropped", [](const httplib::Request&, httplib::Response& res) {
      // Promises 1000 bytes, sends 10 and hangs up.
      res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
        // httplib asks again until the promised 1000 bytes are out: the first call, at offset 0,
        // writes 10, and the second, at offset 10, returns false, which breaks the connection off
        // in mid-body.
        if (offset > 0) return false;
        sink.write("0123456789", 10);
        return true;
      });
    });
    server_.server().Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
      server_.holdUntilStopped();
      res.set_content("too late", "text/plain");
    });
    server_.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.server().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
  }

  // Sends one GET and runs the loop until its answer has come. The handle stays in a local
  // variable during the run, as dropping it would cancel the request. A missing answer is recorded
  // as a failure and replaced by a default result, so the callers can go on reading fields.
  HttpTextResult fetch(const std::string& path, const HttpOptions& options = {}) {
    std::optional<HttpTextResult> answer;
    HttpRequest request = http_.getText(server_.baseUrl() + path, options, [&](HttpTextResult r) { answer = r; });
    EXPECT_FALSE(answer) << "nothing is delivered inside the call";
    loop_.runUntilIdle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(HttpTextResult{});
  }

  // The order matters: members are destroyed from the last to the first, so the client goes before
  // the loop it refers to, and both go before the server.
  TestHttpServer server_;
  EventLoop loop_{EventLoop::ClockKind::Manual};
  HttpClient http_{loop_};
};

TEST_F(HttpClientTest, GetTextReadsTheWholeAnswerFollowingRedirects) {
  for (const char* path : {"/hello", "/moved"}) {
    SCOPED_TRACE(path);
    const HttpTextResult result = fetch(path);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "hello, Velmora");
    EXPECT_TRUE(result.error.empty());
  }
}

TEST_F(HttpClientTest, GetTextReportsFailures) {
  const HttpTextResult missing = fetch("/missing");
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.error, "HTTP 404");
  EXPECT_EQ(missing.body, "no such page");

  const HttpTextResult dropped = fetch("/dropped");
  EXPECT_FALSE(dropped.ok);
  EXPECT_FALSE(dropped.error.empty());

  const HttpTextResult silent = fetch("/silent", HttpOptions{.connectTimeoutMs = 1000, .totalTimeoutMs = 200});
  EXPECT_FALSE(silent.ok);
  EXPECT_EQ(silent.status, 0);
  EXPECT_NE(silent.error.find("timed out"), std::string::npos) << silent.error;

  const HttpTextResult toFile = fetch("/to-file");
  EXPECT_FALSE(toFile.ok) << "a redirect leaves http and https only for an error";
  EXPECT_TRUE(toFile.body.empty());

  std::string closedBase;
  {
    // The server is destroyed at the end of this block, which leaves an address with nobody
    // listening and so a refused connection.
    TestHttpServer gone;
    closedBase = gone.baseUrl();
  }
  std::optional<HttpTextResult> refused;
  HttpRequest request = http_.getText(closedBase + "/hello", [&](HttpTextResult r) { refused = r; });
  loop_.runUntilIdle();
  ASSERT_TRUE(refused.has_value());
  EXPECT_FALSE(refused->ok);
  EXPECT_EQ(refused->status, 0);
  EXPECT_FALSE(refused->error.empty());
}

TEST_F(HttpClientTest, StreamHandsOnALargeBodyInOrderWithProgress) {
  // 5 MiB and 123 bytes: at 64 KiB a call the provider writes 80 full pieces and then the 123
  // bytes left over.
  constexpr std::size_t kSize = 5 * 1024 * 1024 + 123;
  const std::string body = patternBody(kSize);
  server_.server().Get("/large", [&body](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/octet-stream",
                             [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                               // length is what is still to be sent; min caps the piece at 64 KiB
                               // and keeps the last write from reading past the end of body.
                               sink.write(body.data() + offset, std::min<size_t>(length, 64 * 1024));
                               return true;
                             });
  });
  StreamLog log;
  HttpRequest request = http_.getStream(server_.baseUrl() + "/large", log.handlers());
  EXPECT_TRUE(log.notices.empty());
  EXPECT_TRUE(request.active());
  loop_.runUntilIdle();

  EXPECT_EQ(log.notices, (std::vector<std::string>{"open 200", "data", "complete"}));
  EXPECT_TRUE(log.data == body) << "the bytes arrive whole and in order";
  ASSERT_GT(log.progress.size(), 1u);
  for (std::size_t i = 1; i < log.progress.size(); ++i) EXPECT_GT(log.progress[i].first, log.progress[i - 1].first);
  EXPECT_EQ(log.progress.back(), std::make_pair(std::int64_t{kSize}, std::int64_t{kSize}));
  EXPECT_FALSE(request.active());
}

TEST_F(HttpClientTest, StreamReportsErrorStatusAndBrokenTransfers) {
  StreamLog missing;
  StreamLog dropped;
  HttpRequest a = http_.getStream(server_.baseUrl() + "/missing", missing.handlers());
  HttpRequest b = http_.getStream(server_.baseUrl() + "/dropped", dropped.handlers());
  loop_.runUntilIdle();

  EXPECT_EQ(missing.notices, (std::vector<std::string>{"open 404", "error HTTP 404"}));
  EXPECT_TRUE(missing.data.empty()) << "an error page is not handed on as data";

  ASSERT_GE(dropped.notices.size(), 2u);
  EXPECT_EQ(dropped.notices.front(), "open 200");
  EXPECT_EQ(dropped.notices.back().rfind("error ", 0), 0u) << dropped.notices.back();
  EXPECT_EQ(std::count(dropped.notices.begin(), dropped.notices.end(), "complete"), 0);
}

// A stream tells what its answer's headers say of the resource (a strong ETag
// for If-Range, never a weak one or a date, and its whole length, also for a
// range), and sends If-Range with a range request.
TEST_F(HttpClientTest, AStreamNamesItsResourcesValidatorAndWholeLength) {
  std::string ifRange;
  server_.server().Get("/tagged", [&](const httplib::Request& request, httplib::Response& res) {
    ifRange = request.get_header_value("If-Range");
    if (request.has_param("etag")) res.set_header("ETag", request.get_param_value("etag"));
    // Sent with each answer of this route, so an empty validator in a case shows that the date was
    // not taken in place of an ETag.
    res.set_header("Last-Modified", "Tue, 01 Jul 2025 10:00:00 GMT");
    // httplib cuts this content to the requested range itself: from 4 it answers 206 with "456789"
    // and a Content-Range that gives the whole length, 10.
    res.set_content("0123456789", "text/plain");
  });
  server_.server().Get("/unsized", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset == 0) sink.write("0123456789", 10);
      else sink.done();
      return true;
    });
  });
  struct Case {
    const char* path;
    std::int64_t rangeFrom;
    const char* ifRangeOption;
    int status;
    std::string validator;
    std::int64_t total;
    std::int64_t from;
    const char* data;
    const char* ifRangeSent;
  };
  // If-Range goes out only together with a range: the first case gives a validator but starts at
  // 0, and nothing is sent. The fifth gives one with a line break in it, which is dropped whole,
  // as the rest would begin a header of its own.
  const Case cases[] = {
      {"/tagged?etag=\"s1\"", 0, "\"s1\"", 200, "\"s1\"", 10, 0, "0123456789", ""},
      {"/tagged?etag=\"s1\"", 4, "\"s1\"", 206, "\"s1\"", 10, 4, "456789", "\"s1\""},
      {"/tagged?etag=W/\"w1\"", 4, "", 206, "", 10, 4, "456789", ""},
      {"/tagged", 0, "", 200, "", 10, 0, "0123456789", ""},
      {"/tagged", 4, "\"s1\"\r\nX-Other: 1", 206, "", 10, 4, "456789", ""},
      {"/unsized", 0, "", 200, "", -1, 0, "0123456789", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " from " + std::to_string(c.rangeFrom));
    ifRange = "<none>";
    StreamLog log;
    HttpOptions options;
    options.rangeFrom = c.rangeFrom;
    options.ifRange = c.ifRangeOption;
    HttpRequest request = http_.getStream(server_.baseUrl() + c.path, options, log.handlers());
    loop_.runUntilIdle();
    EXPECT_EQ(log.notices, (std::vector<std::string>{"open " + std::to_string(c.status), "data", "complete"}));
    ASSERT_EQ(log.heads.size(), 1u);
    EXPECT_EQ(log.heads[0].status, c.status);
    EXPECT_EQ(log.heads[0].validator, c.validator);
    EXPECT_EQ(log.heads[0].total, c.total);
    EXPECT_EQ(log.heads[0].from, c.from);
    EXPECT_EQ(log.data, c.data);
    EXPECT_EQ(ifRange, c.ifRangeSent);
  }
}

// Every answer has a size bound: one whose Content-Length is over it is refused
// before its body is read, one without a length is cut off once the bytes
// received pass it; either way the request fails and keeps no body.
TEST_F(HttpClientTest, AnAnswerOverItsBoundFailsAndKeepsNoBody) {
  // No length, and more than the bound: it stops by itself at four times the bound.
  constexpr std::size_t kBound = 1024 * 1024;
  server_.server().Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      // 64 chunks of 64 KiB make the 4 MiB at which the answer ends. The bound of 1 MiB is met
      // exactly after 16 chunks, so it is the 17th that passes it.
      static const std::string chunk(64 * 1024, '[');
      if (offset >= 4 * kBound) {
        sink.done();
        return true;
      }
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  // Promises a gigabyte and sends nothing until the server stops.
  server_.server().Get("/promised", [this](const httplib::Request&, httplib::Response& res) {
    // The length in the header is 1 GiB and no byte follows, so the request can fail with
    // TOO_LARGE only if the client judges by the header.
    res.set_content_provider(std::size_t{1} << 30, "text/plain", [this](size_t, size_t, httplib::DataSink&) {
      server_.holdUntilStopped();
      return false;
    });
  });
  struct Case {
    const char* path;
    std::int64_t maxBodyBytes;
    bool ok;
  };
  // "hello, Velmora" is 14 bytes long: a bound of 14 lets it through and 13 does not, so a body of
  // exactly the bound is still allowed.
  const Case cases[] = {
      {"/hello", 14, true},
      {"/hello", 13, false},
      {"/endless", kBound, false},
      {"/promised", kBound, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " within " + std::to_string(c.maxBodyBytes));
    const HttpTextResult result = fetch(c.path, HttpOptions{.maxBodyBytes = c.maxBodyBytes});
    EXPECT_EQ(result.ok, c.ok) << result.error;
    EXPECT_EQ(result.error, c.ok ? "" : HttpClient::TOO_LARGE);
    if (!c.ok) {
      EXPECT_TRUE(result.body.empty());
    }
  }

  // A stream tells the refused answer's head, then the error.
  for (const char* path : {"/endless", "/promised"}) {
    SCOPED_TRACE(path);
    StreamLog log;
    HttpRequest stream = http_.getStream(server_.baseUrl() + path, HttpOptions{.maxBodyBytes = kBound}, log.handlers());
    loop_.runUntilIdle();
    EXPECT_EQ(log.notices.front(), "open 200");
    EXPECT_EQ(log.notices.back(), "error " + HttpClient::TOO_LARGE);
    EXPECT_LE(log.data.size(), kBound) << "no byte over the bound is handed on";
  }

  // The same server answer, asked without a bound, ends: the test cannot run away.
  const HttpTextResult unbounded = fetch("/endless", HttpOptions{.maxBodyBytes = std::int64_t{1} << 40});
  // With 1 TiB allowed the 4 MiB arrive whole, which shows that the failures of /endless above
  // came from the bound and not from the server.
  EXPECT_TRUE(unbounded.ok) << unbounded.error;
  EXPECT_GE(unbounded.body.size(), 4 * kBound);
  EXPECT_LT(unbounded.body.size(), 5 * kBound);
}

// A 206 that does not begin where the range asked for is refused after its
// head, which names where it begins; no byte of it is handed on.
TEST_F(HttpClientTest, ARangeAnswerForAnotherRangeIsRefusedAfterItsHead) {
  server_.server().Get("/offset", [](const httplib::Request& request, httplib::Response& res) {
    // Emptying the parsed ranges keeps httplib from cutting the content to the range asked for, so
    // the header and body set here go out as they are.
    const_cast<httplib::Request&>(request).ranges.clear();
    res.status = 206;
    res.set_header("Content-Range", "bytes 2-9/10");
    res.set_content("23456789", "text/plain");
  });
  StreamLog log;
  HttpOptions options;
  options.rangeFrom = 4;
  HttpRequest request = http_.getStream(server_.baseUrl() + "/offset", options, log.handlers());
  loop_.runUntilIdle();
  EXPECT_EQ(log.notices, (std::vector<std::string>{"open 206", "error " + HttpClient::WRONG_RANGE}));
  ASSERT_EQ(log.heads.size(), 1u);
  EXPECT_EQ(log.heads[0].from, 2);
  EXPECT_EQ(log.heads[0].total, 10);
  EXPECT_TRUE(log.data.empty());
}

// A request that receives nothing for its idle time-out fails, however long
// its total time-out; one that keeps receiving runs past it.
TEST_F(HttpClientTest, TheIdleTimeOutEndsOnlyARequestThatStopsReceiving) {
  server_.server().Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(8, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
      // Eight bytes at 100 ms each take about 800 ms, twice the idle time-out of 400, while the
      // gap between two bytes stays well below it.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sink.write("abcdefgh" + offset, 1);
      return true;
    });
  });
  // A total of 0 sets no limit, or the 800 ms answer could not complete; the idle time-out is what
  // is left to end /silent.
  const HttpOptions options{.totalTimeoutMs = 0, .idleTimeoutMs = 400};
  const HttpTextResult trickle = fetch("/trickle", options);
  EXPECT_TRUE(trickle.ok) << trickle.error;
  EXPECT_EQ(trickle.body, "abcdefgh");

  const HttpTextResult silent = fetch("/silent", options);
  EXPECT_FALSE(silent.ok);
  EXPECT_EQ(silent.error, "no data for 400 ms");
}

TEST_F(HttpClientTest, CancelledRequestsDeliverNothingMore) {
  server_.server().Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
      if (offset > 0) {
        server_.holdUntilStopped();
        return false;
      }
      sink.write("first", 5);
      return true;
    });
  });

  // Cancelled from inside its own data notice, while the server still holds the answer open.
  StreamLog log;
  // A copy whose onData is replaced: it adds no "data" notice, which is why "open 200" stands
  // alone below, while a completion or an error after the cancel would still be logged.
  HttpStreamHandlers handlers = log.handlers();
  // Declared before the lambda that captures it by reference. The assignment is done by the time
  // the lambda runs, as nothing is delivered until the loop runs.
  HttpRequest stream;
  handlers.onData = [&](std::string_view bytes) {
    log.data.append(bytes);
    stream.cancel();
  };
  stream = http_.getStream(server_.baseUrl() + "/trickle", handlers);
  loop_.runUntilIdle();
  EXPECT_EQ(log.data, "first");
  EXPECT_EQ(log.notices, (std::vector<std::string>{"open 200"}));
  EXPECT_FALSE(stream.active());

  // Cancelled, or its handle dropped, before any answer came; a detached one still answers.
  int answers = 0;
  // Three requests share this counter: one cancelled at once, one dropped with its handle at the
  // closing brace, and one cancelled after its answer has come in.
  HttpRequest cancelled = http_.getText(server_.baseUrl() + "/hello", [&](HttpTextResult) { ++answers; });
  cancelled.cancel();
  { HttpRequest dropped = http_.getText(server_.baseUrl() + "/hello", [&](HttpTextResult) { ++answers; }); }
  HttpRequest answeredLate = http_.getText(server_.baseUrl() + "/hello", [&](HttpTextResult) { ++answers; });
  // By now its answer waits on the loop; cancelling still keeps it from being delivered.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  answeredLate.cancel();
  std::optional<HttpTextResult> detachedAnswer;
  // detach() is needed because the temporary handle dies at the end of this statement, which would
  // cancel the request.
  http_.getText(server_.baseUrl() + "/hello", [&](HttpTextResult r) { detachedAnswer = r; }).detach();
  loop_.runUntilIdle();
  EXPECT_EQ(answers, 0);
  ASSERT_TRUE(detachedAnswer.has_value());
  EXPECT_TRUE(detachedAnswer->ok);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsEveryAnswer) {
  int answers = 0;
  auto client = std::make_unique<HttpClient>(loop_);
  HttpRequest held = client->getText(server_.baseUrl() + "/silent", [&](HttpTextResult) { ++answers; });
  HttpRequest quick = client->getText(server_.baseUrl() + "/hello", [&](HttpTextResult) { ++answers; });
  quick.detach();
  // Give the quick answer time to be posted to the loop before the client goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  client.reset();
  loop_.runUntilIdle();
  EXPECT_EQ(answers, 0);
  // A handle may outlive its client: it reads as inactive, and cancel() on it must do no harm.
  EXPECT_FALSE(held.active());
  held.cancel();
}

// The observer hears every request as it starts, with the options it is made
// with: those the call gives, else the client's defaults.
TEST_F(HttpClientTest, TheObserverHearsEachRequestWithItsOptions) {
  HttpClient client(loop_, HttpOptions{.totalTimeoutMs = 1234, .maxBodyBytes = 5678});
  std::vector<std::pair<std::string, HttpOptions>> heard;
  client.setObserver([&](const std::string& url, const HttpOptions& options) { heard.emplace_back(url, options); });
  const std::string url = server_.baseUrl() + "/hello";
  HttpRequest text = client.getText(url, [](HttpTextResult) {});
  HttpRequest stream = client.getStream(url, HttpOptions{.idleTimeoutMs = 42, .rangeFrom = 3}, {});
  // Checked before the loop has run: the observer is called inside getText and getStream, not on
  // delivery.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, url);
  EXPECT_EQ(heard[0].second.totalTimeoutMs, 1234);
  EXPECT_EQ(heard[0].second.maxBodyBytes, 5678);
  EXPECT_EQ(heard[1].second.idleTimeoutMs, 42);
  EXPECT_EQ(heard[1].second.rangeFrom, 3);
  client.setObserver(nullptr);
  HttpRequest unheard = client.getText(url, [](HttpTextResult) {});
  EXPECT_EQ(heard.size(), 2u);
  loop_.runUntilIdle();
}

TEST(HttpClientUrlEncode, PercentEncodesAllButUnreservedAndKeptCharacters) {
  struct Case {
    const char* text;
    const char* keep;
    const char* encoded;
  };
  // The encoding works byte by byte: an e with an acute accent is C3 A9 in UTF-8 and becomes
  // %C3%A9, in capital hex digits. A space becomes %20 and not a plus. The slash is escaped unless
  // the keep argument names it, as the second and third cases show.
  const Case cases[] = {
      {"AZaz09-._~", "", "AZaz09-._~"},
      {"a b&c=d+e/f?g#h", "", "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h"},
      {"path/to file", "/", "path/to%20file"},
      {"caf\xc3\xa9 !*'()", "", "caf%C3%A9%20%21%2A%27%28%29"},
      {"", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HttpClient::urlEncode(c.text, c.keep), c.encoded) << c.text;
}

}  // namespace
}  // namespace platform
