// velmora-sample-server --port P --root DIR [--log FILE]
//
// SampleServer on 127.0.0.1:P over DIR; --log FILE appends each push
// registration report there. Port 0 takes a free port; a port that another
// server listens on fails with "cannot listen" at once. Prints "listening on
// 127.0.0.1:P" once connections are accepted; SIGINT or SIGTERM stop it with
// exit status 0. Every file is served with a strong ETag and answers Range and
// If-Range; an answer drained at less than 16 KiB in 2 s is reset.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "SampleServer.h"

namespace fs = std::filesystem;

namespace {

struct Options {
  int port = -1;
  fs::path root;
  std::optional<fs::path> log;
};

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string value = argv[++i];
    if (arg == "--port") {
      char* end = nullptr;
      long port = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || port < 0 || port > 65535) return std::nullopt;
      options.port = static_cast<int>(port);
    } else if (arg == "--root") {
      options.root = value;
    } else if (arg == "--log") {
      options.log = value;
    } else {
      return std::nullopt;
    }
  }
  if (options.port < 0 || options.root.empty()) return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = parseOptions(argc, argv);
  if (!options) {
    std::cerr << "usage: velmora-sample-server --port P --root DIR [--log FILE]\n";
    return 2;
  }
  std::error_code ec;
  fs::path root = fs::canonical(options->root, ec);
  if (ec || !fs::is_directory(root)) {
    std::cerr << "velmora-sample-server: not a folder: " << options->root << "\n";
    return 2;
  }

  // Signals are taken by sigwait below; every thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  SampleServer server(root, options->log);
  int port = server.start(options->port, [] { kill(getpid(), SIGUSR1); });
  if (port < 0) {
    std::cerr << "velmora-sample-server: cannot listen on 127.0.0.1:" << options->port << "\n";
    return 1;
  }
  std::cout << "listening on 127.0.0.1:" << port << std::endl;

  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  return received == SIGUSR1 ? 1 : 0;
}
