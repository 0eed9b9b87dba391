#pragma once
// The link shortener's client, one for the run (getInstance). shortenUrl(url)
// asks the service for a short form of url; when it answers with statusCode
// "OK" and a shortUrl for url, shortUrl() becomes that link and "complete" is
// sent, always on a later turn of the loop. Any failure (no answer, an HTTP
// error, another statusCode, no shortUrl for url) sends nothing and leaves
// shortUrl() as it was. Only the latest request counts: a new one drops the one
// in flight. The login and the API key travel only in the request.
#include <memory>
#include <optional>
#include <string>

#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"

namespace guide {

class Bitly : public platform::EventDispatcher {
  class SingletonEnforcer {
    friend class Bitly;
    explicit SingletonEnforcer() = default;
  };

 public:
  static inline const std::string COMPLETE = "complete";

  // Where requests go: the service's API address, to which "/shorten" is
  // added, and the request's options (none: the guide model's settings, the
  // page request), through an HTTP client (none: the installed Env's), all
  // looked up at each request.
  struct Service {
    std::optional<std::string> address;
    platform::HttpClient* http = nullptr;
    std::optional<platform::HttpOptions> options;
  };

  // Only getInstance() and install() can make one.
  Bitly(SingletonEnforcer, Service service);
  ~Bitly() override;

  // The one client, made on the first call with the default service.
  static Bitly& getInstance();
  // Replaces the one client by a new one on service (tests).
  static Bitly& install(Service service);
  // Destroys the one client; the next getInstance() makes a new one.
  static void reset();

  const std::string& login() const { return login_; }
  void setLogin(std::string login) { login_ = std::move(login); }
  const std::string& apiKey() const { return apiKey_; }
  void setApiKey(std::string key) { apiKey_ = std::move(key); }

  // The short link of the latest successful request; none before the first.
  const std::optional<std::string>& shortUrl() const { return shortUrl_; }

  // Starts the request for a short form of longUrl, dropping the one in flight.
  void shortenUrl(const std::string& longUrl);

 private:
  void answered(const platform::HttpTextResult& result);

  Service service_;
  std::string login_;
  std::string apiKey_;
  std::string longUrl_;
  std::string escapedLongUrl_;
  std::optional<std::string> shortUrl_;
  platform::HttpRequest request_;
};

}  // namespace guide
