// The terminal front end: starts the guide's application on this machine's
// folders, network and a stand-in device, prints its screens and takes the
// visitor's commands from the terminal or a script.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "FrontEnd.h"
#include "Options.h"
#include "guide/Settings.h"
#include "platform/Env.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
  std::string error;
  velmora::Options options = velmora::Options::parse(argc, argv, error);
  if (!error.empty()) {
    std::cerr << "velmora: " << error << "\n" << velmora::Options::usage();
    return 2;
  }
  if (options.help) {
    std::cout << velmora::Options::usage();
    return 0;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.storageDir, ec);
  if (ec) {
    std::cerr << "velmora: cannot create the storage folder: " << ec.message() << "\n";
    return 2;
  }
  std::ifstream script;
  if (!options.script.empty()) {
    script.open(options.script);
    if (!script) {
      std::cerr << "velmora: cannot read the script " << options.script.string() << "\n";
      return 2;
    }
  }

  bool scripted = !options.script.empty();
  platform::EventLoop loop(scripted ? platform::EventLoop::ClockKind::Manual : platform::EventLoop::ClockKind::System);
  platform::FileSystem files(options.appDir, options.storageDir);
  const auto& settings = guide::Settings::build();
  // Web pages and the other requests that give no bound of their own.
  platform::HttpClient http(loop, settings.pageRequest());
  platform::Device device(loop);
  device.metrics() = platform::ScreenMetrics{160, 320, 480};
  if (options.position) {
    auto sensor = std::make_unique<platform::PositionSensor>(loop);
    sensor->setFix(options.position->first, options.position->second);
    device.setPositionSensor(std::move(sensor));
  }
  platform::Env env(loop, files, http, device);
  platform::Env::Scope scope(env);

  std::unique_ptr<platform::Application> app = platform::ApplicationRegistry::create("Trevalo");
  if (!app) {
    std::cout << "(the guide's application Trevalo is not built yet: an empty application runs)\n";
    app = std::make_unique<platform::Application>();
  }
  app->start();

  int status;
  {
    velmora::FrontEnd frontEnd(*app, device, std::cout, {settings.shortenerApiKey, settings.shortenerLogin});
    status = scripted ? frontEnd.runScript(script, options.script.filename().string()) : frontEnd.runInteractive(STDIN_FILENO);
  }
  app.reset();
  // A script ends as repeatably as it ran; a visitor who quits does not wait on
  // the network for more than a moment.
  if (scripted)
    loop.runUntilIdle();
  else
    loop.runUntilIdleFor(platform::Driver::kSettleMs);
  return status;
}
