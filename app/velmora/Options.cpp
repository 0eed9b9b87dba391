/*
 * Builds the options from the defaults first and then lets each argument overwrite its field, from
 * left to right. Parsing stops at the first bad argument and reports it through the error text, so
 * the caller has to look at that before using the result. The storage default comes from the
 * environment, the application folder from a macro the build can set.
 */
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#ifndef VELMORA_DEFAULT_APP_DIR
#define VELMORA_DEFAULT_APP_DIR "guide-app"
#endif

namespace velmora {
namespace {

// The whole text must be a number: "51.5" passes, while "51.5x" fails because parsing ends before
// the last character.
bool parseNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::filesystem::path defaultStorage() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset, here and for HOME, which falls back to the
  // current folder.
  if (xdg && *xdg) return std::filesystem::path(xdg) / "velmora";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "velmora";
}

}  // namespace

const char* Options::usage() {
  return "usage: velmora [--app-dir DIR] [--storage-dir DIR] [--position LAT,LNG | --no-sensor] [--script FILE]\n"
         "  --app-dir DIR      the installed guide (default: the sample guide beside the program)\n"
         "  --storage-dir DIR  the app's writable storage (default: $XDG_DATA_HOME/velmora)\n"
         "  --position LAT,LNG a position sensor with this fix (default: no sensor)\n"
         "  --no-sensor        no position sensor\n"
         "  --script FILE      run the commands of FILE on the manual clock, then exit\n";
}

Options Options::parse(int argc, char** argv, std::string& error) {
  Options o;
  o.appDir = VELMORA_DEFAULT_APP_DIR;
  o.storageDir = defaultStorage();
  bool noSensor = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Steps i past the value it takes, so the loop does not read that value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--app-dir") {
      if (!value(v)) return o;
      o.appDir = v;
    } else if (arg == "--storage-dir") {
      if (!value(v)) return o;
      o.storageDir = v;
    } else if (arg == "--script") {
      if (!value(v)) return o;
      o.script = v;
    } else if (arg == "--no-sensor") {
      noSensor = true;
    } else if (arg == "--position") {
      if (!value(v)) return o;
      auto comma = v.find(',');
      double lat = 0, lng = 0;
      // The range test is written as a negation so that "nan", which from_chars accepts, is
      // refused too: its comparisons are false.
      if (comma == std::string::npos || !parseNumber(std::string_view(v).substr(0, comma), lat) ||
          !parseNumber(std::string_view(v).substr(comma + 1), lng) || !(std::abs(lat) <= 90 && std::abs(lng) <= 180)) {
        error = "--position needs LAT,LNG in decimal degrees";
        return o;
      }
      o.position = std::make_pair(lat, lng);
    } else {
      error = "unknown option " + arg;
      return o;
    }
  }
  // Checked after the loop, so the order of the two options does not matter.
  if (noSensor && o.position) error = "--position and --no-sensor exclude each other";
  return o;
}

}  // namespace velmora
