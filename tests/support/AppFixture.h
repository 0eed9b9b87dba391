#pragma once
// A whole app for scenario tests: a manual-clock loop, the application folder
// (the built sample guide unless a test names its own) and a fresh storage
// folder, HTTP, a device with the metrics and position fix asked for, the Env
// installed, the sample site served on loopback with every server of the
// guide's settings pointing at it, the guide model on those settings, the
// application created by name and started, and a driver on it.
// The site's pages name the port tools/run uses (8765); the fixture serves them
// with that address replaced by its own. restart() ends the app and the model and starts both again on the same
// storage folder. Removes its temporary folders at the end.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "guide/Settings.h"
#include "guide/models/LocationModel.h"
#include "platform/Env.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "support/TestHttpServer.h"

namespace support {

struct AppOptions {
  std::filesystem::path appDir = {};   // empty: the built sample guide
  bool listings = true;                // false (and no appDir): an empty application folder, no database
  std::filesystem::path siteDir = {};  // empty: the sample site
  platform::ScreenMetrics metrics{160, 320, 480};
  std::optional<platform::GeoPoint> fix = {};  // a position sensor with this fix; none: no sensor
  std::optional<std::int64_t> nowMs = {};      // the device's wall clock stands at this Unix time
  std::string application = "Trevalo";
  bool start = true;  // false: call start() yourself (after serve(), say)
};

class AppFixture {
 public:
  explicit AppFixture(AppOptions options = {});
  ~AppFixture();
  AppFixture(const AppFixture&) = delete;
  AppFixture& operator=(const AppFixture&) = delete;

  // Answers GET path (without the query) with body, ahead of the site's files.
  void serve(const std::string& path, std::string body, std::string contentType = "application/json");

  // Builds the model and the application, starts it and settles the loop.
  void start();
  // start() without settling: the model's requests are on their way and no
  // answer has been handled yet.
  void begin();
  // Ends the application, then the model (its Env stays).
  void stop();
  // stop() and start() on the same storage folder.
  void restart();

  platform::Application& app() { return *app_; }
  platform::Driver& driver() { return *driver_; }
  guide::LocationModel& model() { return guide::LocationModel::getInstance(); }
  TestHttpServer& server() { return server_; }
  // The targets (path and query, as sent) of every request the site received, in order.
  std::vector<std::string> requested();

  AppOptions options;
  TestHttpServer server_;
  guide::Settings settings;
  std::filesystem::path root;  // temporary: storage/ and app/ (empty unless listings is false)
  std::filesystem::path storageDir;
  platform::EventLoop loop{platform::EventLoop::ClockKind::Manual};
  platform::FileSystem files;
  platform::HttpClient http{loop};
  platform::Device device{loop};
  platform::Env env{loop, files, http, device};

 private:
  platform::Env::Scope scope_{env};
  std::mutex routesMutex_;
  std::map<std::string, std::pair<std::string, std::string>> routes_;
  std::vector<std::string> requested_;
  std::unique_ptr<platform::Application> app_;
  std::unique_ptr<platform::Driver> driver_;
};

}  // namespace support
