#pragma once
// The settings of the build: where the guide's servers are, the link
// shortener's account, the push sender number, the Near Me fallback position,
// and how much a request may receive. Compiled in from CMake cache variables;
// tests pass their own.
// The shortener's login and key are secrets: never print or log them.
#include <cstdint>
#include <string>

#include "platform/http/HttpClient.h"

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

  // The largest answer each kind of request accepts, in bytes.
  std::int64_t feedMaxBytes = 32 * 1024 * 1024;        // home configuration, events, deals
  std::int64_t pageMaxBytes = 32 * 1024 * 1024;        // web pages, the shortener, every other text answer
  std::int64_t pictureMaxBytes = 8 * 1024 * 1024;      // listing and home-tile pictures
  std::int64_t narrationMaxBytes = 256 * 1024 * 1024;  // one narration file
  // A narration download that receives nothing for this long fails.
  std::int64_t narrationIdleTimeoutMs = 30'000;

  // The request options of each kind: the bound above, the client's time-outs;
  // a narration has no total time-out, only the idle one.
  platform::HttpOptions feedRequest() const;
  platform::HttpOptions pageRequest() const;
  platform::HttpOptions pictureRequest() const;
  platform::HttpOptions narrationRequest() const;

  // The values this build was configured with.
  static const Settings& build();
};

}  // namespace guide
