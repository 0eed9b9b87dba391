#pragma once
// The platform parts a UI test needs: a manual-clock loop, temporary
// application and storage folders, HTTP, a device, and the Env installed.
// Subclass it as a test fixture; call settle() to run the loop idle.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/Env.h"
#include "platform/ui/Label.h"
#include "platform/ui/RowRenderer.h"

namespace uitest {

inline std::filesystem::path makeTempRoot() {
  std::random_device rd;
  auto root = std::filesystem::temp_directory_path() / ("velmora-ui-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(root / "app");
  std::filesystem::create_directories(root / "storage");
  return root;
}

// A row that shows one key of its record in its label "name" and counts the
// records it was given.
class KeyRenderer : public platform::RowRenderer {
 public:
  explicit KeyRenderer(std::string key = "name") : key_(std::move(key)) { name_ = &add<platform::Label>("name"); }
  void setData(platform::RecordPtr d) override {
    RowRenderer::setData(d);
    name_->setText(d ? d->get(key_).toText() : "");
    ++given;
  }
  const std::string& shown() const { return name_->text(); }
  int given = 0;

 private:
  std::string key_;
  platform::Label* name_;
};

class UiFixture : public ::testing::Test {
 protected:
  ~UiFixture() override {
    loop.runUntilIdle();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  void settle() { loop.runUntilIdle(); }

  std::filesystem::path root = makeTempRoot();
  platform::EventLoop loop{platform::EventLoop::ClockKind::Manual};
  platform::FileSystem files{root / "app", root / "storage"};
  platform::HttpClient http{loop};
  platform::Device device{loop};
  platform::Env env{loop, files, http, device};
  platform::Env::Scope scope{env};
};

}  // namespace uitest
