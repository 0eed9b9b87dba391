// The link shortener's client against a server on loopback: the request it
// sends and what it makes of each kind of answer.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "guide/business/Bitly.h"
#include "support/GuideFixture.h"
#include "support/TestHttpServer.h"

namespace {

using guide::Bitly;

// Serves /shorten with the answer a test sets; keeps the last request's target.
class ShortenerServer {
 public:
  // The handler runs on a server thread while tests read and write the same members, so it takes
  // the lock. It keeps the raw target, whose percent escapes are still as sent.
  ShortenerServer() {
    server_.server().Get("/shorten", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      targets_.push_back(request.target);
      response.status = status_;
      response.set_content(body_, "application/json");
    });
  }
  void answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  // Returns a copy, since a reference would be read after the lock is released.
  std::vector<std::string> targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }
  std::string address() const { return server_.baseUrl(); }

 private:
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::vector<std::string> targets_;
  // Declared last and so destroyed first, while the mutex and strings its handler uses still
  // exist.
  support::TestHttpServer server_;
};

// Pastes key into the JSON unescaped, so it must hold no quote or backslash; entry is a whole JSON
// value, not a string.
std::string okAnswer(const std::string& key, const std::string& entry) {
  return R"({"statusCode": "OK", "results": {")" + key + R"(": )" + entry + "}}";
}

class BitlyTest : public ::testing::Test {
 protected:
  BitlyTest() : bitly(Bitly::install({server.address(), &fx.http, support::GuideFixture::settingsFor().pageRequest()})) {
    complete = bitly.addEventListener(Bitly::COMPLETE, [this](const platform::Event&) { ++completes; });
  }
  // Unsubscribes while the installed Bitly is still there, and only then resets it.
  ~BitlyTest() override {
    complete.reset();
    Bitly::reset();
  }

  // server and fx come before bitly because its initializer uses the address of the one and the
  // HTTP client of the other.
  ShortenerServer server;
  support::GuideFixture fx{false};
  Bitly& bitly;
  int completes = 0;
  platform::Subscription complete;
};

// The cases share one Bitly, so their order counts: each begins with the short link the earlier
// ones left.
TEST_F(BitlyTest, RequestAndAnswers) {
  const std::string kLong = "http://www.vel.mo/a?b=c";
  // The colon, question mark and equals sign inside the long URL are escaped, the slashes are not.
  const std::string kSent =
      "/shorten?version=2.0.1&longUrl=http%3A//www.vel.mo/a%3Fb%3Dc&login=velmoraguide&apiKey=R_0123abcdef";
  const struct {
    const char* what;
    std::string longUrl, login, key;
    int status;
    std::string body;
    std::string sent;
    const char* shortUrl;  // nullptr: no notice, shortUrl as before
  } cases[] = {
      {"OK with an entry for the long URL", kLong, "velmoraguide", "R_0123abcdef", 200,
       okAnswer(kLong, R"({"shortUrl": "http://vel.mo/1", "hash": "1"})"), kSent, "http://vel.mo/1"},
      {"UTF-8, blank and plus percent-encoded; login and key too", "http://caf\xC3\xA9.mo/a b+c~", "a&b", "k=y+", 200,
       okAnswer("http://caf\xC3\xA9.mo/a b+c~", R"({"shortUrl": "http://vel.mo/2"})"),
       "/shorten?version=2.0.1&longUrl=http%3A//caf%C3%A9.mo/a%20b%2Bc~&login=a%26b&apiKey=k%3Dy%2B", "http://vel.mo/2"},
      {"another statusCode", kLong, "velmoraguide", "R_0123abcdef", 200,
       R"({"statusCode": "ERROR", "results": {}})", kSent, nullptr},
      {"no entry for the long URL", kLong, "velmoraguide", "R_0123abcdef", 200,
       okAnswer("http://other.mo/", R"({"shortUrl": "http://vel.mo/3"})"), kSent, nullptr},
      {"entry without shortUrl", kLong, "velmoraguide", "R_0123abcdef", 200, okAnswer(kLong, R"({"hash": "4"})"), kSent,
       nullptr},
      {"shortUrl null", kLong, "velmoraguide", "R_0123abcdef", 200, okAnswer(kLong, R"({"shortUrl": null})"), kSent,
       nullptr},
      {"not JSON", kLong, "velmoraguide", "R_0123abcdef", 200, "<html>busy</html>", kSent, nullptr},
      {"HTTP error with an OK body", kLong, "velmoraguide", "R_0123abcdef", 503,
       okAnswer(kLong, R"({"shortUrl": "http://vel.mo/5"})"), kSent, nullptr},
  };
  // Carries the last good link from case to case: the one the second case sets must survive the
  // six failing cases after it.
  std::optional<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server.answer(c.status, c.body);
    bitly.setLogin(c.login);
    bitly.setApiKey(c.key);
    const int before = completes;
    bitly.shortenUrl(c.longUrl);
    EXPECT_EQ(completes, before) << "answered inside the call";
    fx.loop.runUntilIdle();

    // back() on an empty vector is undefined, so the test stops here if no request has arrived at
    // all.
    ASSERT_FALSE(server.targets().empty());
    EXPECT_EQ(server.targets().back(), c.sent);
    if (c.shortUrl) expected = c.shortUrl;
    EXPECT_EQ(completes, before + (c.shortUrl ? 1 : 0));
    EXPECT_EQ(bitly.shortUrl(), expected);
  }
}

TEST_F(BitlyTest, ANewRequestDropsTheAnswerToTheEarlierOne) {
  // The answer knows both URLs, so only dropping the earlier request keeps its link out.
  server.answer(200, R"({"statusCode": "OK", "results": {"http://one.mo": {"shortUrl": "http://vel.mo/one"},
                                                          "http://two.mo": {"shortUrl": "http://vel.mo/two"}}})");
  bitly.shortenUrl("http://one.mo");
  bitly.shortenUrl("http://two.mo");
  fx.loop.runUntilIdle();
  // Were both answers taken in order, shortUrl would still end as the second link; the count of
  // one is what shows that the first was dropped.
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(bitly.shortUrl(), "http://vel.mo/two");
}

}  // namespace
