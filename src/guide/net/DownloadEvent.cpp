/*
 * Builds, copies and prints the notice of a transfer's outcome.
 */
#include "guide/net/DownloadEvent.h"

#include "platform/http/HttpClient.h"

namespace guide {

// The true and false passed to the base are the bubbling and cancelable flags.
DownloadEvent::DownloadEvent(std::string type, std::string url, std::filesystem::path file)
    : platform::Event(std::move(type), true, false), url(std::move(url)), file(std::move(file)) {}

// Rebuilding through the constructor keeps the type, url, file and both fixed flags.
std::unique_ptr<platform::Event> DownloadEvent::clone() const {
  return std::make_unique<DownloadEvent>(type(), url, file);
}

std::string DownloadEvent::toString() const {
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return "[Event type=\"" + type() + "\" bubbles=" + flag(bubbles()) + " cancelable=" + flag(cancelable()) +
         "]: " + url + " -> file://" + platform::HttpClient::urlEncode(file.string(), "/");
}

}  // namespace guide
