// velmora-guidegen N OUTDB          a guide database of N listings
// velmora-guidegen --events N FILE  an events feed of N events
//
// Generated data for benchmarks, deterministic for a given N.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "EventFeedGenerator.h"
#include "GuideGenerator.h"

namespace {

std::optional<uint32_t> parseCount(const std::string& text) {
  char* end = nullptr;
  unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  if (text.empty() || text[0] == '-' || *end != '\0' || n > 10'000'000) return std::nullopt;
  return static_cast<uint32_t>(n);
}

}  // namespace

int main(int argc, char** argv) {
  bool events = argc == 4 && std::string(argv[1]) == "--events";
  std::optional<uint32_t> count;
  if (events || argc == 3) count = parseCount(argv[events ? 2 : 1]);
  if (!count) {
    std::cerr << "usage: velmora-guidegen N OUTDB\n       velmora-guidegen --events N OUTFILE\n";
    return 2;
  }
  auto error = events ? generateEventFeed(*count, argv[3]) : generateGuide(*count, argv[2]);
  if (error) {
    std::cerr << "velmora-guidegen: " << *error << "\n";
    return 1;
  }
  return 0;
}
