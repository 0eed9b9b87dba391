// velmora-sample-server, run as a child process over the sample site.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <filesystem>
#include <vector>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace {

// Both the server's --root and the tests' own file reads use this folder, so the expected bytes
// come from the very files being served.
const std::string kSite = std::string(VELMORA_DATA_DIR) + "/sample-site";
const std::string kPushPath = "/push/wp-content/themes/push/includes/gcm/register.php";

// A sample server started on port (0: a free one) over root: the process, and
// the port it listens on (0 when it did not start listening).
std::pair<std::unique_ptr<ChildProcess>, int> startServer(int port, const std::string& log,
                                                          const std::string& root = kSite) {
  auto server = std::make_unique<ChildProcess>(std::vector<std::string>{
      VELMORA_SAMPLE_SERVER, "--port", std::to_string(port), "--root", root, "--log", log});
  auto line = server->readLine(std::chrono::seconds(10));
  const std::string prefix = "listening on 127.0.0.1:";
  if (!line || line->rfind(prefix, 0) != 0) return {std::move(server), 0};
  return {std::move(server), std::stoi(line->substr(prefix.size()))};
}

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A plain TCP connection to 127.0.0.1:port that sends what it is given; with
// receiveBuffer, its socket takes no more than that many bytes ahead of reads.
class RawConnection {
 public:
  explicit RawConnection(int port, int receiveBuffer = 0) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(fd_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  bool send(std::string_view text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
  }
  // Whether the server closes the connection within timeout (whatever it answers first).
  bool closedByServer(std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    do {
      pollfd fd{fd_, POLLIN, 0};
      if (poll(&fd, 1, timeout.count() > 0 ? 50 : 0) <= 0) continue;
      char buffer[4096];
      if (recv(fd_, buffer, sizeof buffer, 0) <= 0) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
  }
  // Takes up to n bytes of what has come, without waiting: false once the
  // server has closed or reset the connection, even with bytes still unread.
  bool takeSome(std::size_t n) {
    pollfd fd{fd_, POLLIN | POLLRDHUP, 0};
    if (poll(&fd, 1, 0) <= 0) return true;
    if (fd.revents & (POLLRDHUP | POLLHUP | POLLERR)) return false;
    char buffer[16];
    return recv(fd_, buffer, std::min(n, sizeof buffer), 0) > 0;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// Gives each test a server process of its own on a free port, with its push log in a temporary
// folder, and requires at the end that the process exits with 0 on SIGTERM.
class SampleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::tie(server_, port_) = startServer(0, (folder_ / "push.log").string());
    ASSERT_NE(port_, 0) << server_->readError();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    // The targets below are already escaped, some of them wrongly on purpose. With the client's
    // own encoding off they go out as written, so the server really sees "%2e" or "%zz".
    client_->set_url_encode(false);
  }

  void TearDown() override {
    // A test that has stopped its server for good resets server_, which skips the signal and the
    // exit check here.
    if (!server_) return;
    server_->signal(SIGTERM);
    EXPECT_EQ(server_->wait(), 0);
  }

  httplib::Result get(const std::string& target) { return client_->Get(target.c_str()); }

  // A failed request or a status other than 200 gives a JSON null, and a body that does not parse
  // gives a discarded value instead of an exception. Neither is an object, so is_object() catches
  // both.
  nlohmann::json getJson(const std::string& target) {
    auto res = get(target);
    if (!res || res->status != 200) return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
  }

  // Declared first and so destroyed last: the folder outlasts the process that writes its log
  // there.
  TempFolder folder_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<httplib::Client> client_;
  int port_ = 0;
};

TEST_F(SampleServerTest, ServesTheSiteFilesWithTheirTypes) {
  struct Case {
    std::string target;
    int status;
    std::string type;
    std::string file;  // under the site's root
  };
  const Case cases[] = {
      {"/config/?json=get_page&id=4", 200, "application/json", "config/index.json"},
      {"/appsync/events.json", 200, "application/json", "appsync/events.json"},
      {"/appsync/deals-updates.php", 200, "application/json", "appsync/deals-updates.php"},
      {"/app/pages/zorvex.html", 200, "text/html", "app/pages/zorvex.html"},
      {"/images/tile1.png", 200, "image/png", "images/tile1.png"},
      {"/images/listings/business/1001.jpg", 200, "image/jpeg", "images/listings/business/1001.jpg"},
      {"/appsync/toursaudio/0236Treme_01.mp3?x=1", 200, "audio/mpeg", "appsync/toursaudio/0236Treme_01.mp3"},
      {"/app/pages/", 404, "", ""},  // a folder without an index
      {"/config", 404, "", ""},      // a folder named without its slash
      {"/appsync/nothing.json", 404, "", ""},
  };
  for (const auto& c : cases) {
    auto res = get(c.target);
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, c.status) << c.target;
    if (c.status != 200) continue;
    // Finding the type at position 0 is a prefix test, so a charset after it is accepted.
    EXPECT_EQ(res->get_header_value("Content-Type").rfind(c.type, 0), 0u) << c.target;
    std::ifstream file(kSite + "/" + c.file, std::ios::binary);
    std::stringstream expected;
    expected << file.rdbuf();
    // JSON is left out of the byte comparison because the server puts its own address into it, as
    // the checks after the loop show.
    if (c.type != "application/json") {
      EXPECT_EQ(res->body, expected.str()) << c.target;
    }
  }
  // The site's pages name their server as the sample server's usual address; they are served with its own.
  auto config = get("/config/?json=get_page&id=4");
  ASSERT_TRUE(config);
  auto fields = nlohmann::json::parse(config->body)["page"]["custom_fields"];
  EXPECT_TRUE(fields["target_section_1"].is_array());
  EXPECT_EQ(fields["retina_image_1"][0], "http://127.0.0.1:" + std::to_string(port_) + "/images/tile1.png");
  // The whole body is searched, so an address left unchanged in some other field fails the test as
  // well.
  EXPECT_EQ(config->body.find(":8765"), std::string::npos);
}

TEST_F(SampleServerTest, RefusesPathsThatLeaveTheRoot) {
  // data/ombry.sql lies beside the site's root folder.
  for (const char* target : {"/../ombry.sql", "/config/../../ombry.sql", "/%2e%2e/ombry.sql", "/%2E%2E/ombry.sql",
                             "/.%2e/ombry.sql", "/config%2f..%2f..%2fombry.sql", "/..%5combry.sql",
                             "/config\\..\\..\\ombry.sql", "//etc/passwd", "/config/%00", "/config/%zz",
                             "/./config/", "ombry.sql"}) {
    // The targets spell the climb in several ways: plain dots, escaped dots in either case,
    // escaped slashes, and backslashes both plain and escaped. Others are odd in themselves, such
    // as an escaped NUL, an invalid escape or a target without its leading slash.
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_TRUE(res->status == 400 || res->status == 404) << target << " gave " << res->status;
    // Checked apart from the status, so SQL text in the body of an error answer fails too.
    EXPECT_EQ(res->body.find("INSERT INTO"), std::string::npos) << target;
  }
}

TEST_F(SampleServerTest, ShortensEachLongUrlToTheSameLink) {
  // The guide escapes the long URL: ":" "?" "=" as %XX, characters above 255 as %uXXXX.
  auto answer = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.zanish.example/menu%3Fday%3D1%u2014&"
                        "login=velmoraguide&apiKey=R_key&format=json");
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["statusCode"], "OK");
  EXPECT_EQ(answer["errorCode"], 0);
  const std::string longUrl = "http://www.zanish.example/menu?day=1\u2014";
  // Results are keyed by the decoded URL, so a decoding mistake shows up as a missing key. The
  // check has to come before the lookup, since operator[] on a non-const JSON object adds a null
  // entry for an unknown key.
  ASSERT_TRUE(answer["results"].contains(longUrl)) << answer.dump();
  const auto& entry = answer["results"][longUrl];
  std::string shortUrl = entry["shortUrl"];
  EXPECT_EQ(shortUrl, "http://vel.mo/" + entry["hash"].get<std::string>());
  EXPECT_TRUE(entry.contains("userHash"));

  auto again = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.zanish.example/menu%3Fday%3D1%u2014&"
                       "login=velmoraguide&apiKey=R_key&format=json");
  EXPECT_EQ(again["results"][longUrl]["shortUrl"], shortUrl);
  auto other = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.other.example&login=l&apiKey=k&format=json");
  EXPECT_NE(other["results"]["http://www.other.example"]["shortUrl"], shortUrl);

  // Characters 128 to 255 come as one %XX each.
  auto latin1 = getJson("/shorten?version=2.0.1&longUrl=http%3A//www.caf%E9.example&login=l&apiKey=k&format=json");
  // A lone %E9 is not valid UTF-8; it is read as character 233, which the key then holds as the
  // two bytes C3 A9.
  EXPECT_TRUE(latin1["results"].contains("http://www.caf\u00e9.example")) << latin1.dump();

  // A missing longUrl is reported inside the JSON: the HTTP status must still be 200, or getJson
  // would return null and both checks would fail.
  auto missing = getJson("/shorten?version=2.0.1&login=velmoraguide&apiKey=R_key&format=json");
  EXPECT_EQ(missing["statusCode"], "ERROR");
  EXPECT_TRUE(missing["results"].empty());
}

TEST_F(SampleServerTest, RecordsPushRegistrationReports) {
  for (const char* id : {"APA91-first_id", "APA91%3Asecond"}) {
    auto res = get(kPushPath + "?regId=" + id);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
  }
  // Not UTF-8, or holding a control character of any kind (C0, DEL, C1, line
  // and paragraph separators, bidirectional controls).
  for (const char* bad : {"", "?regId=", "?regId=a%0Ab", "?other=1", "?regId=a%7Fb", "?regId=a%C2%85b",
                          "?regId=a%E2%80%A8b", "?regId=a%E2%80%A9b", "?regId=a%E2%80%AEb", "?regId=a%FFb",
                          "?regId=a%C3", "?regId=%C0%AF", "?regId=%ED%A0%80", "?regId=%F4%90%80%80",
                          "?regId=a%u0085b"}) {
    // Some of these are malformed UTF-8: %C3 lacks its second byte, %C0%AF is an overlong slash,
    // %ED%A0%80 encodes a surrogate and %F4%90%80%80 lies above U+10FFFF. Others are well-formed
    // but forbidden: %C2%85 and %u0085 are two spellings of the same C1 control.
    auto res = get(kPushPath + bad);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << bad;
  }
  auto accepted = get(kPushPath + "?regId=caf%C3%A9-%F0%9F%94%94");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  // One decoded id per line in order of arrival, so %3A appears as a colon. The comparison is
  // exact, which also shows that no refused report was logged.
  const std::string expected = "APA91-first_id\nAPA91:second\ncaf\u00e9-\U0001F514\n";
  auto log = get("/push-log");
  ASSERT_TRUE(log);
  EXPECT_EQ(log->body, expected);
  // The server is still running here, so each id must reach the file without waiting for the
  // process to exit.
  std::ifstream file(folder_ / "push.log");
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), expected);
}

// The log in memory keeps the latest 256 ids; the file keeps every one.
TEST_F(SampleServerTest, KeepsTheLatestPushReportsInMemory) {
  for (int i = 0; i < 300; ++i) ASSERT_EQ(get(kPushPath + "?regId=id-" + std::to_string(i))->status, 200);
  std::istringstream log(get("/push-log")->body);
  std::vector<std::string> held;
  for (std::string line; std::getline(log, line);) held.push_back(line);
  ASSERT_EQ(held.size(), 256u);
  // 300 reports are 44 more than the 256 held, so id-0 to id-43 have dropped out and id-44 is the
  // oldest left.
  EXPECT_EQ(held.front(), "id-44");
  EXPECT_EQ(held.back(), "id-299");
  std::ifstream file(folder_ / "push.log");
  int lines = 0;
  for (std::string line; std::getline(file, line);) ++lines;
  EXPECT_EQ(lines, 300);
}

// A second server on a port in use fails at once instead of sharing it; once
// the first has stopped, the port binds again straight away.
TEST_F(SampleServerTest, APortInUseCannotBeSharedAndBindsAgainOnceFree) {
  // In TCP the side that closes first keeps the connection in TIME_WAIT for a while, which can
  // block a new bind to the port. This request sets up that condition for the restart below.
  ASSERT_EQ(get("/appsync/events.json")->status, 200);  // a connection the server closes
  auto [second, secondPort] = startServer(port_, (folder_ / "second.log").string());
  ASSERT_EQ(secondPort, 0) << "a second server listens on the port";
  // Status 1 means the port could not be had; a bad command line gives 2, as the last test checks.
  EXPECT_EQ(second->wait(std::chrono::seconds(5)), 1);
  EXPECT_NE(second->readError().find("cannot listen on 127.0.0.1:" + std::to_string(port_)), std::string::npos);

  client_.reset();
  server_->signal(SIGTERM);
  ASSERT_EQ(server_->wait(), 0);
  // server_ takes over the new process, so TearDown stops and checks that one; the old one has
  // already been waited for.
  std::tie(server_, secondPort) = startServer(port_, (folder_ / "push.log").string());
  EXPECT_EQ(secondPort, port_) << server_->readError();
}

// More slow connections than the server serves at once: requests that trickle
// in a byte at a time, idle connections and half-sent requests. Each is cut
// after a few seconds, and a whole request is answered meanwhile.
TEST_F(SampleServerTest, SlowAndIdleClientsCannotKeepOthersWaiting) {
  std::vector<std::unique_ptr<RawConnection>> trickling, idle, halfSent;
  for (int i = 0; i < 40; ++i) {
    // Indexes 0 to 19 trickle, 20 to 29 stay idle and 30 to 39 send half a request: 20, 10 and 10
    // connections.
    auto& group = i < 20 ? trickling : i < 30 ? idle : halfSent;
    group.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(group.back()->connected());
  }
  for (auto& c : halfSent) ASSERT_TRUE(c->send("GET /appsync/events.json HTTP/1.1\r\nHost: 127"));
  std::atomic<bool> stop{false};
  std::atomic<int> cut{0};
  // From here to the join the checks are EXPECT only. An ASSERT would return while the thread is
  // still joinable, and destroying it then calls std::terminate.
  std::thread trickle([&] {
    std::vector<bool> open(trickling.size(), true);
    std::string request = "GET /appsync/events.json HTTP/1.1\r\nX-Slow: ";
    for (size_t at = 0; !stop && cut < static_cast<int>(trickling.size()); ++at) {
      for (size_t i = 0; i < trickling.size(); ++i) {
        if (!open[i]) continue;
        // Each round sends one more byte of the request and, once that is used up, an endless "a"
        // as the header's value, so the headers never finish. The zero timeout keeps one
        // connection from holding up the others in the round.
        if (!trickling[i]->send(at < request.size() ? request.substr(at, 1) : "a") ||
            trickling[i]->closedByServer(std::chrono::milliseconds(0))) {
          // A closed connection is skipped from now on, so cut counts it once.
          open[i] = false;
          ++cut;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // Lets a few rounds of bytes go out first, so the slow connections are already busy when the
  // whole request arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  client_->set_read_timeout(std::chrono::seconds(20));
  auto res = get("/appsync/events.json");
  EXPECT_TRUE(res && res->status == 200);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // All the waits share one budget of 20 seconds. When it is used up the result is zero or
  // negative, and closedByServer then still looks once without waiting.
  auto left = [&] { return std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()); };
  for (auto& c : idle) EXPECT_TRUE(c->closedByServer(left()));
  for (auto& c : halfSent) EXPECT_TRUE(c->closedByServer(left()));
  while (cut < static_cast<int>(trickling.size()) && left().count() > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  stop = true;
  trickle.join();
  EXPECT_EQ(cut, static_cast<int>(trickling.size()));
}

// Every file carries a strong tag of its own bytes; a range is answered as HTTP
// says, If-Range deciding first whether the client's copy is this version.
TEST_F(SampleServerTest, AnswersRangesAndIfRangeWithTheFilesStrongTag) {
  const std::string target = "/appsync/toursaudio/0236Treme_03.mp3";
  const std::string bytes = fileText(kSite + target);
  ASSERT_EQ(bytes.size(), 8208u);
  auto whole = get(target);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->body, bytes);
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
  const std::string tag = whole->get_header_value("ETag");
  ASSERT_TRUE(tag.size() > 2 && tag.front() == '"' && tag.back() == '"') << tag;  // quoted, not W/
  EXPECT_EQ(get(target)->get_header_value("ETag"), tag);
  EXPECT_NE(get("/appsync/toursaudio/0236Treme_02.mp3")->get_header_value("ETag"), tag);

  struct Case {
    std::optional<std::string> range;
    std::optional<std::string> ifRange;  // "TAG" stands for the file's own tag
    int status;
    std::string contentRange;  // of a 206 or 416
    std::size_t first, length;  // of the body
  };
  const Case cases[] = {
      {"bytes=0-99", {}, 206, "bytes 0-99/8208", 0, 100},
      {"bytes=8000-", {}, 206, "bytes 8000-8207/8208", 8000, 208},
      {"bytes=-100", {}, 206, "bytes 8108-8207/8208", 8108, 100},
      {"bytes=100-99999", {}, 206, "bytes 100-8207/8208", 100, 8108},
      {"bytes=-99999", {}, 206, "bytes 0-8207/8208", 0, 8208},
      {"bytes=8208-", {}, 416, "bytes */8208", 0, 0},
      {"bytes=-0", {}, 416, "bytes */8208", 0, 0},
      {"bytes=0-1,5-6", {}, 200, "", 0, 8208},  // several ranges: the whole
      {"bytes=100-", "TAG", 206, "bytes 100-8207/8208", 100, 8108},
      {"bytes=100-", "\"another\"", 200, "", 0, 8208},
      {"bytes=100-", "W/TAG", 200, "", 0, 8208},  // a weak tag never matches
      {"bytes=100-", "Tue, 29 Dec 2026 10:00:00 GMT", 200, "", 0, 8208},
      {"bytes=9000-", "\"another\"", 200, "", 0, 8208},  // another version: the whole, not 416
      {"bytes=9000-", "TAG", 416, "bytes */8208", 0, 0},
      {{}, "\"another\"", 200, "", 0, 8208},  // If-Range without Range
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    if (c.range) headers.emplace("Range", *c.range);
    if (c.ifRange) {
      std::string value = *c.ifRange;
      if (auto at = value.find("TAG"); at != std::string::npos) value.replace(at, 3, tag);
      headers.emplace("If-Range", value);
    }
    const std::string label = c.range.value_or("-") + " / " + c.ifRange.value_or("-");
    auto res = client_->Get(target.c_str(), headers);
    ASSERT_TRUE(res) << label;
    EXPECT_EQ(res->status, c.status) << label;
    EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << label;
    EXPECT_EQ(res->get_header_value("ETag"), tag) << label;
    if (c.status != 416) {
      EXPECT_EQ(res->body, bytes.substr(c.first, c.length)) << label;
    }
  }

  // A text file's range is a range of the text as served, its address made the server's own.
  auto config = get("/config/?json=get_page&id=4");
  ASSERT_TRUE(config);
  auto part = client_->Get("/config/?json=get_page&id=4", {{"Range", "bytes=10-"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->get_header_value("Content-Range"),
            "bytes 10-" + std::to_string(config->body.size() - 1) + "/" + std::to_string(config->body.size()));
  EXPECT_EQ(part->body, config->body.substr(10));
}

// A file changed to another version of the same length: a new tag, and a range
// asked for with the old one is answered with the whole new version.
TEST(SampleServerVersionsTest, AChangedFileGetsANewTagAndAStaleRangeGetsItWhole) {
  TempFolder site;
  const std::string first(5000, 'a');
  std::string second = first;
  second[10] = 'b';
  writeFile(site / "n.mp3", first);
  auto [server, port] = startServer(0, (site / "push.log").string(), site.path().string());
  ASSERT_NE(port, 0) << server->readError();
  httplib::Client client("127.0.0.1", port);
  auto one = client.Get("/n.mp3");
  ASSERT_TRUE(one);
  const std::string oldTag = one->get_header_value("ETag");

  writeFile(site / "n.mp3", second);
  std::filesystem::last_write_time(site / "n.mp3", std::filesystem::last_write_time(site / "n.mp3") +
                                                       std::chrono::seconds(2));
  auto stale = client.Get("/n.mp3", {{"Range", "bytes=100-"}, {"If-Range", oldTag}});
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->status, 200);
  EXPECT_TRUE(stale->body == second) << "the old version's bytes, or a part";
  const std::string newTag = stale->get_header_value("ETag");
  EXPECT_NE(newTag, oldTag);
  auto rest = client.Get("/n.mp3", {{"Range", "bytes=4000-"}, {"If-Range", newTag}});
  ASSERT_TRUE(rest);
  EXPECT_EQ(rest->status, 206);
  EXPECT_TRUE(rest->body == second.substr(4000));
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
}

// 64 readers that ask for a large file and take a few bytes a second: each
// answer is reset once it drains below the server's floor, and a normal request
// is answered within 3 s meanwhile. Every reader stops by itself.
TEST(SampleServerLoadTest, SlowReadersAreResetAndCannotKeepOthersWaiting) {
  TempFolder site;
  std::string large(8 << 20, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7919 % 251);
  writeFile(site / "large.mp3", large);
  writeFile(site / "small.json", "{\"ok\": true}");
  auto [server, port] = startServer(0, (site / "push.log").string(), site.path().string());
  ASSERT_NE(port, 0) << server->readError();

  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 64; ++i) {
    readers.push_back(std::make_unique<RawConnection>(port, 4096));
    ASSERT_TRUE(readers.back()->connected());
    ASSERT_TRUE(readers.back()->send("GET /large.mp3 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
  }
  std::atomic<int> reset{0};
  std::thread slow([&] {
    std::vector<bool> open(readers.size(), true);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (reset < static_cast<int>(readers.size()) && std::chrono::steady_clock::now() < until) {
      for (size_t i = 0; i < readers.size(); ++i) {
        if (open[i] && !readers[i]->takeSome(4)) {
          open[i] = false;
          ++reset;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(std::chrono::seconds(3));
  client.set_read_timeout(std::chrono::seconds(3));
  auto res = client.Get("/small.json");
  EXPECT_TRUE(res && res->status == 200 && res->body == "{\"ok\": true}");
  slow.join();
  EXPECT_EQ(reset, static_cast<int>(readers.size()));
  server->signal(SIGTERM);
  EXPECT_EQ(server->wait(), 0);
}

TEST_F(SampleServerTest, StopsCleanlyOnInterrupt) {
  server_->signal(SIGINT);
  EXPECT_EQ(server_->wait(), 0);
  // The process has already been waited for, so TearDown must not signal it or wait again.
  server_.reset();
}

TEST(SampleServerArgumentsTest, RefusesMissingOrBadArguments) {
  TempFolder folder;
  for (const auto& args : std::vector<std::vector<std::string>>{
           {VELMORA_SAMPLE_SERVER},
           {VELMORA_SAMPLE_SERVER, "--port", "0"},
           {VELMORA_SAMPLE_SERVER, "--port", "x", "--root", kSite},
           {VELMORA_SAMPLE_SERVER, "--port", "0", "--root", (folder / "absent").string()},
       }) {
    EXPECT_EQ(ChildProcess::run(args).first, 2) << args.size();
  }
}

}  // namespace
