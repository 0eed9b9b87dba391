#include "FrontEnd.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/Env.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "support/TestHttpServer.h"

namespace {

// Global because the registry's factory takes no arguments; start() must set it before the screen
// is built.
std::string requestUrl;               // what the next PictureScreen asks for
std::atomic<bool> requestEnded{false};

// Shows "waiting" until its one request ends, then its answer or "failed".
class PictureScreen : public platform::Screen {
 public:
  PictureScreen() {
    setTitle("Picture");
    auto& status = add<platform::Label>("status", "waiting");
    // The handle is a member, so it lives as long as the screen whose label the callback writes
    // to.
    request_ = platform::Env::current().http().getText(requestUrl, [&status](platform::HttpTextResult r) {
      status.setText(r.ok ? "answered: " + r.body : "failed");
      requestEnded = true;
    });
  }

 private:
  platform::HttpRequest request_;
};

// An output that another thread may read while the front end writes to it.
class SharedOutput : public std::streambuf {
 public:
  // Returns a copy made under the lock, so the reader never looks at text that is still growing.
  std::string text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  // The buffer has no put area, so single characters arrive here. They are passed to xsputn, which
  // leaves one place that appends. For eof there is nothing to write, and not_eof reports success.
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    char ch = static_cast<char>(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    std::lock_guard lock(mutex_);
    text_.append(s, static_cast<std::size_t>(n));
    return n;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

// The picture server of the tests: /never accepts and never answers; /later
// answers "hello" once the test lets it.
class PictureServer {
 public:
  PictureServer() {
    // Handlers run on the server's threads, hence the atomic flag.
    server.server().Get("/never", [this](const httplib::Request&, httplib::Response&) {
      asked = true;
      server.holdUntilStopped();
    });
    server.server().Get("/later", [this](const httplib::Request&, httplib::Response& response) {
      asked = true;
      std::unique_lock lock(mutex_);
      // The predicate covers an answer() that came before the wait as well as spurious wake-ups,
      // and the 30 seconds bound the wait if none comes.
      released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
      response.set_content("hello", "text/plain");
    });
  }
  // Releases a handler still waiting in /later, so shutting down does not have to sit out its 30
  // seconds.
  ~PictureServer() { answer(); }
  void answer() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }
  std::atomic<bool> asked{false};
  support::TestHttpServer server;

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

class FrontEndTest : public ::testing::Test {
 protected:
  // The application on a loop of the given clock, its screen asking for path.
  void start(platform::EventLoop::ClockKind clock, const std::string& path, std::int64_t timeoutMs) {
    requestUrl = pictures.server.baseUrl() + path;
    requestEnded = false;
    // The order matters: each object takes references to earlier ones, and the scope must be in
    // place before app->start(), because the screen's constructor asks Env::current() for the HTTP
    // client.
    loop = std::make_unique<platform::EventLoop>(clock);
    http = std::make_unique<platform::HttpClient>(*loop, platform::HttpOptions{10'000, timeoutMs});
    device = std::make_unique<platform::Device>(*loop);
    env = std::make_unique<platform::Env>(*loop, files, *http, *device);
    scope = std::make_unique<platform::Env::Scope>(*env);
    platform::ScreenRegistry::add("PictureScreen", [] { return std::make_unique<PictureScreen>(); });
    app = std::make_unique<platform::Application>();
    app->add<platform::ScreenNavigator>("nav", "PictureScreen");
    app->start();
  }
  ~FrontEndTest() override {
    // The application goes first, while the client and loop used by its screen's request still
    // exist, and then the scope. The error_code overload keeps a failed removal from throwing in a
    // destructor.
    app.reset();
    scope.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // Commands for runInteractive, on a pipe whose end the test closes.
  struct Terminal {
    Terminal() { EXPECT_EQ(::pipe(fds), 0); }
    ~Terminal() {
      close();
      ::close(fds[0]);
    }
    void type(const std::string& line) { EXPECT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size())); }
    // May be called again, as the destructor does after a test has closed the pipe: the -1 marks
    // the end as already closed.
    void close() {
      if (fds[1] >= 0) ::close(fds[1]);
      fds[1] = -1;
    }
    int fds[2] = {-1, -1};
  };

  // Runs the front end on these commands and then the end of input; its exit
  // status. `prepare` sees the front end first.
  int runTyped(const std::string& commands, std::ostream& out,
               const std::function<void(velmora::FrontEnd&)>& prepare = {}) {
    Terminal terminal;
    terminal.type(commands);
    terminal.close();
    velmora::FrontEnd frontEnd(*app, *device, out, {});
    if (prepare) prepare(frontEnd);
    return frontEnd.runInteractive(terminal.fds[0]);
  }

  PictureServer pictures;
  std::filesystem::path root = uitest::makeTempRoot();
  platform::FileSystem files{root / "app", root / "storage"};
  std::unique_ptr<platform::EventLoop> loop;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::Device> device;
  std::unique_ptr<platform::Env> env;
  std::unique_ptr<platform::Env::Scope> scope;
  std::unique_ptr<platform::Application> app;
};

TEST_F(FrontEndTest, InteractiveUseAnswersWhileAPictureServerNeverAnswers) {
  start(platform::EventLoop::ClockKind::System, "/never", 30'000);
  std::ostringstream out;
  EXPECT_EQ(runTyped("show\nexpect waiting\nwait 10\nshow\n", out), 0);
  EXPECT_FALSE(requestEnded) << "the front end waited for the request";
  EXPECT_TRUE(pictures.asked);
  const std::string text = out.str();
  std::size_t screens = 0;
  for (auto at = text.find("waiting"); at != std::string::npos; at = text.find("waiting", at + 1)) ++screens;
  EXPECT_EQ(screens, 5u) << text;  // the first screen and one after each command
  EXPECT_EQ(text.find("! "), std::string::npos) << text;
}

// All the settling of one command draws on one budget: against work that never
// ends, the first screen and each command wait kSettleMs in all, however often
// they settle ("wait" settles before and after the time it lets pass). The
// clock is the test's: time moves only by what settling waits.
TEST_F(FrontEndTest, InteractiveUseWaitsOneSettleBudgetPerCommandInAll) {
  start(platform::EventLoop::ClockKind::System, "/never", 30'000);
  std::int64_t now = 0;
  int settles = 0;
  platform::Driver::SettleClock clock{[&] { return now; }, [&](std::int64_t maxWaitMs) {
                                        ++settles;
                                        now += maxWaitMs;  // the work goes on past every wait
                                        return loop->runUntilIdleFor(0);
                                      }};
  std::ostringstream out;
  EXPECT_EQ(runTyped("wait 0\nwait 0\nshow\nexpect waiting\n", out,
                     [&](velmora::FrontEnd& frontEnd) { frontEnd.driver().setSettleClock(clock); }),
            0);
  EXPECT_FALSE(requestEnded);
  EXPECT_GT(settles, 5) << "some command settles more than once";
  EXPECT_EQ(now, 5 * platform::Driver::kSettleMs) << out.str();  // the first screen and four commands
}

TEST_F(FrontEndTest, InteractiveUseRedrawsWhenAnAnswerArrivesLater) {
  start(platform::EventLoop::ClockKind::System, "/later", 30'000);
  Terminal terminal;
  SharedOutput output;
  std::ostream out(&output);
  // runInteractive occupies the test's thread, so a second one plays the visitor: it waits for the
  // request and the prompt, releases the answer, waits for the redraw and closes the input. No
  // command is typed, so only the answer can cause that redraw.
  std::thread visitor([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto until = [&](auto done) {
      while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    until([&] { return pictures.asked.load() && output.text().find("velmora> ") != std::string::npos; });
    pictures.answer();
    until([&] { return output.text().find("answered: hello") != std::string::npos; });
    terminal.close();
  });
  velmora::FrontEnd frontEnd(*app, *device, out, {});
  EXPECT_EQ(frontEnd.runInteractive(terminal.fds[0]), 0);
  visitor.join();
  const std::string text = output.text();
  const auto waiting = text.find("waiting");
  const auto answered = text.find("answered: hello");
  ASSERT_NE(waiting, std::string::npos) << text;
  ASSERT_NE(answered, std::string::npos) << "no redraw with the answer:\n" << text;
  EXPECT_LT(waiting, answered) << text;
}

// A script settles outstanding work before each command, so that it runs the
// same every time, and an answer that never comes holds it only until the
// request's time-out.
TEST_F(FrontEndTest, AScriptWaitsForARequestOnlyUntilItsTimeOut) {
  start(platform::EventLoop::ClockKind::Manual, "/never", 300);
  // The label reads "failed" only once the request has ended, so this one command passes only if
  // the script waited out the 300 ms first.
  std::istringstream script("expect failed\n");
  std::ostringstream out;
  velmora::FrontEnd frontEnd(*app, *device, out, {});
  EXPECT_EQ(frontEnd.runScript(script, "never.txt"), 0) << out.str();
  EXPECT_TRUE(requestEnded);
}

}  // namespace
