#pragma once
// The command line of the terminal front end.
#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

struct Options {
  std::filesystem::path appDir;
  std::filesystem::path storageDir;
  std::optional<std::pair<double, double>> position;  // a sensor with this fix
  std::filesystem::path script;                       // empty: interactive
  bool help = false;

  // Parses argv; error is set (and the result meaningless) on a bad command line.
  static Options parse(int argc, char** argv, std::string& error);
  static const char* usage();
};

}  // namespace velmora
