#pragma once
// The settings of the build: where the guide's servers are, the link
// shortener's account, the push sender number and the Near Me fallback
// position. Compiled in from CMake cache variables; tests pass their own.
// The shortener's login and key are secrets: never print or log them.
#include <string>

namespace guide {

struct Settings {
  std::string contentServer;      // home configuration, push registration report
  std::string syncServer;         // events, deals, narration files
  std::string webSite;            // listing pictures, featured page
  std::string shortenerUrl;       // the shortener's API address ("/shorten" is added)
  std::string shortenerLogin;
  std::string shortenerApiKey;
  std::string directionsService;  // web-mapping service for directions
  std::string pushSenderId;       // 12 decimal digits
  double fallbackLatitude = 0;
  double fallbackLongitude = 0;

  // The values this build was configured with.
  static const Settings& build();
};

}  // namespace guide
