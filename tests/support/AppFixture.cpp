/*
 * Builds and tears down a complete running application for a test, with a local web server
 * standing in for the guide's servers. The constructor prepares folders, settings, device and the
 * catch-all request handler, then normally calls start(), which runs begin() and settles the loop.
 * The handler logs each request and answers from the routes a test set, or else from the site
 * folder. It shares the routes and the log with the test, so both are used under one mutex. stop()
 * undoes begin() in reverse order, and restart() repeats the cycle on the same members.
 */
#include "support/AppFixture.h"

#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "guide/models/ToursModel.h"
#include "platform/files/FileSystem.h"

namespace support {

namespace {

constexpr const char* kSiteAddress = "http://127.0.0.1:8765";

std::filesystem::path makeRoot() {
  // mkdtemp replaces the six X's in place, so it needs a writable string, which afterwards holds
  // the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / "app-fixture-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  std::filesystem::path root(pattern);
  std::filesystem::create_directories(root / "storage");
  std::filesystem::create_directories(root / "app");
  return root;
}

std::filesystem::path orDefault(const std::filesystem::path& dir, const std::filesystem::path& fallback) {
  return dir.empty() ? fallback : dir;
}

guide::Settings settingsFor(const std::string& base) {
  // Starts from the built settings, so whatever is not an address here, such as the push sender
  // id, keeps its built value.
  guide::Settings settings = guide::Settings::build();
  settings.contentServer = base;
  settings.syncServer = base;
  settings.webSite = base;
  settings.shortenerUrl = base;
  settings.directionsService = base;
  return settings;
}

const char* contentTypeOf(const std::string& name) {
  static const std::map<std::string, const char*> types = {{".html", "text/html"},
                                                           {".json", "application/json"},
                                                           {".png", "image/png"},
                                                           {".jpg", "image/jpeg"},
                                                           {".mp3", "audio/mpeg"}};
  // The extension is compared with its dot and its case: "a.json" is found, "a.JSON" is served as
  // plain bytes.
  auto it = types.find(std::filesystem::path(name).extension().string());
  return it == types.end() ? "application/octet-stream" : it->second;
}

}  // namespace

// Members are built in the order the class declares them: the server must come before settings,
// which need its address, and root before the folders and files that use it.
AppFixture::AppFixture(AppOptions opts)
    : options(std::move(opts)),
      settings(settingsFor(server_.baseUrl())),
      root(makeRoot()),
      storageDir(root / "storage"),
      files(orDefault(options.appDir, options.listings ? VELMORA_BINARY_DIR "/guide-app" : root / "app"), storageDir) {
  device.metrics() = options.metrics;
  // The lambda keeps its own copy of the time. A value of 0 still counts as given, since the
  // optional is tested and not the number.
  if (options.nowMs) device.setClock([now = *options.nowMs] { return now; });
  if (options.fix) {
    auto sensor = std::make_unique<platform::PositionSensor>(loop);
    sensor->setFix(options.fix->lat, options.fix->lng);
    device.setPositionSensor(std::move(sensor));
  }
  // The site's files, after any route a test set with serve(); a path that
  // tries to leave the site folder is refused.
  auto site = orDefault(options.siteDir, VELMORA_SOURCE_DIR "/data/sample-site");
  // site and base are captured by value because the handler outlives this constructor.
  server_.server().Get(".*", [this, site, base = server_.baseUrl()](const httplib::Request& request,
                                                                    httplib::Response& response) {
    {
      std::lock_guard lock(routesMutex_);
      // Logged before any answer is chosen, so requests that end in a 404 are listed too.
      requested_.push_back(request.target);
      auto it = routes_.find(request.path);
      if (it != routes_.end()) {
        response.set_content(it->second.first, it->second.second.c_str());
        return;
      }
    }
    auto name = request.path.substr(1);
    // A folder path gets its index: "news/" becomes "news/index.json", and if that file does not
    // exist the last four letters are swapped to make "news/index.html".
    if (name.empty() || name.back() == '/') {
      name += "index.json";
      if (!std::filesystem::exists(site / name)) name.replace(name.size() - 4, 4, "html");
    }
    std::ifstream in;
    if (platform::FileSystem::isSafeName(name)) in.open(site / name, std::ios::binary);
    if (!in) {
      response.status = 404;
      return;
    }
    std::ostringstream read;
    read << in.rdbuf();
    auto body = read.str();
    auto type = contentTypeOf(name);
    // Only text and JSON are rewritten, so image and sound bytes stay as they are. The search goes
    // on after the inserted address and never rescans it.
    if (std::string_view(type).starts_with("text/") || std::string_view(type) == "application/json")
      for (auto at = body.find(kSiteAddress); at != std::string::npos; at = body.find(kSiteAddress, at + base.size()))
        body.replace(at, std::strlen(kSiteAddress), base);
    response.set_content(body, type);
  });
  // Comes last, as starting sends requests that need the handler in place.
  if (options.start) start();
}

AppFixture::~AppFixture() {
  // Runs while the loop, Env and server members still exist; they are destroyed after this body.
  stop();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

void AppFixture::serve(const std::string& path, std::string body, std::string contentType) {
  std::lock_guard lock(routesMutex_);
  // Matched against the request's path, so it needs the leading slash. Serving a path again
  // replaces the earlier answer.
  routes_[path] = {std::move(body), std::move(contentType)};
}

std::vector<std::string> AppFixture::requested() {
  std::lock_guard lock(routesMutex_);
  return requested_;
}

void AppFixture::start() {
  begin();
  driver_->settle();
}

void AppFixture::begin() {
  // The model goes in before the application is created, so it is already there for the
  // application to use.
  guide::LocationModel::install(std::make_unique<guide::LocationModel>(env, settings));
  app_ = platform::ApplicationRegistry::create(options.application);
  if (!app_) throw std::runtime_error("no application named " + options.application);
  app_->start();
  driver_ = std::make_unique<platform::Driver>(*app_);
}

void AppFixture::stop() {
  // The driver was built on *app_, so it has to go first.
  driver_.reset();
  app_.reset();
  // Work the application left on the loop is handled while the models still exist; the second run
  // clears what remains after they are gone.
  loop.runUntilIdle();
  guide::LocationModel::reset();
  guide::ToursModel::reset();
  loop.runUntilIdle();
}

void AppFixture::restart() {
  stop();
  start();
}

}  // namespace support
