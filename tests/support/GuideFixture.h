#pragma once
// A tiny installed guide for model tests: temporary application and storage
// folders, an "ombry.db" written into the application folder from a small
// schema and a few invented listings, and the platform parts over them (a
// manual-clock loop, the folders, HTTP and a device). Removes its folders.
//
// The sample listings sit north of kHere (40, -75) on its meridian at the
// miles their comment gives, so distances from kHere are known in advance.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "guide/Settings.h"
#include "guide/models/LocationModel.h"
#include "platform/Env.h"
#include "platform/events/EventDispatcher.h"

namespace support {

class GuideFixture {
 public:
  static constexpr double kHereLat = 40.0;
  static constexpr double kHereLng = -75.0;

  // Creates the folders and, with installDatabase, the installed ombry.db.
  explicit GuideFixture(bool installDatabase = true);
  ~GuideFixture();
  GuideFixture(const GuideFixture&) = delete;
  GuideFixture& operator=(const GuideFixture&) = delete;

  // (Re)writes the installed ombry.db: the schema, the sample rows, then extraSql.
  void installDatabase(const std::string& extraSql = "");
  // Runs statements on a database file (the storage copy by default).
  void exec(const std::string& sql, const std::filesystem::path& file = {});
  // The rows of a query, each column as text ("NULL" for null).
  std::vector<std::vector<std::string>> query(const std::string& sql, const std::filesystem::path& file = {});

  std::filesystem::path installedDatabase() const { return appDir / "ombry.db"; }
  std::filesystem::path storedDatabase() const { return storageDir / "ombry.db"; }

  // Settings whose servers are base (e.g. "http://127.0.0.1:PORT"); by default
  // a loopback port where nothing listens.
  static guide::Settings settingsFor(const std::string& base = "http://127.0.0.1:9");
  // A model on these parts with its servers at base, after the loop has run idle.
  std::unique_ptr<guide::LocationModel> startModel(const std::string& base = "http://127.0.0.1:9");

  std::filesystem::path root;
  std::filesystem::path appDir;
  std::filesystem::path storageDir;
  platform::EventLoop loop{platform::EventLoop::ClockKind::Manual};
  platform::FileSystem files;
  platform::HttpClient http{loop};
  platform::Device device{loop};
  platform::Env env{loop, files, http, device};
};

// Records the types of the events a source sends, in order.
class EventLog {
 public:
  EventLog(platform::EventDispatcher& source, std::initializer_list<std::string> types);
  std::vector<std::string> types;

 private:
  std::vector<platform::Subscription> subscriptions_;
};

// The latitude d miles north of GuideFixture::kHereLat, as the fixture rows use.
double milesNorth(double miles);

}  // namespace support
