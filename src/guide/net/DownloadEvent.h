#pragma once
// The downloader's notice about one transfer: "DownloadComplete" once the file
// holds the whole body, "DownloadError" when the transfer failed and storage was
// left as it was. Always bubbles; not cancelable.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/events/Event.h"

namespace guide {

class DownloadEvent : public platform::Event {
 public:
  static inline const std::string DOWNLOAD_COMPLETE = "DownloadComplete";
  static inline const std::string DOWNLOAD_ERROR = "DownloadError";

  DownloadEvent(std::string type, std::string url, std::filesystem::path file);

  std::unique_ptr<platform::Event> clone() const override;
  // `[Event type="..." bubbles=true cancelable=false]: <url> -> file://<file>`.
  std::string toString() const;

  std::string url;
  std::filesystem::path file;
};

}  // namespace guide
