#pragma once
// HTTP GET over libcurl, run off the loop and answered on it. Nothing is
// delivered inside the call that starts a request. A status outside 200-299,
// a failed connection, a time-out, or a body over the request's size bound
// (refused on its Content-Length, or cut off as the bytes arrive) is an error. Redirects are followed, at
// most 5 and only to http or https. A request is cancelled when its handle is
// destroyed or cancelled, unless detached; no callback runs after cancel()
// returns, nor after the client is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class EventLoop;

struct HttpOptions {
  std::int64_t connectTimeoutMs = 10'000;
  std::int64_t totalTimeoutMs = 60'000;   // 0 = none
  // Fails a request that receives nothing (no header, no body byte) for this long; 0 = none.
  std::int64_t idleTimeoutMs = 30'000;
  // The largest resource accepted; for a 206 answer the bytes before rangeFrom count too.
  std::int64_t maxBodyBytes = 32 * 1024 * 1024;
  // Asks for the resource from this byte on (a stream only). The server answers
  // 206 with the rest, or 200 with the whole; a 206 for another range is an error.
  std::int64_t rangeFrom = 0;
  // With rangeFrom, sent as If-Range: a server whose resource no longer has this
  // validator answers 200 with the whole. Not sent when it holds a line break.
  std::string ifRange = {};
};

struct HttpTextResult {
  bool ok = false;
  int status = 0;        // 0 when no answer arrived
  std::string body;      // the whole answer (also on an error status)
  std::string error;     // when !ok; TOO_LARGE for a body over the bound (then empty)
};

// What the final answer's headers say of the resource.
struct HttpStreamHead {
  int status = 0;
  std::string validator;     // its strong ETag; empty when it has none
  std::int64_t total = -1;  // its whole length (a 206's Content-Range total, else the Content-Length); -1 when unknown
  std::int64_t from = 0;    // where its body begins in the resource: a 206's Content-Range start, -1 when it gives none
};

// The final answer's headers come first (onHead), also for an answer that
// fails: one outside 200-299, or one refused (over the bound by its length, a
// 206 for another range), which then gives onError and no data.
struct HttpStreamHandlers {
  std::function<void(const HttpStreamHead& head)> onHead;
  // Counted from the resource's first byte (a 206 answer's offset included); total -1 when unknown.
  std::function<void(std::int64_t loaded, std::int64_t total)> onProgress;
  std::function<void(std::string_view bytes)> onData;                  // body bytes, in order
  std::function<void()> onComplete;
  std::function<void(const std::string& error)> onError;
};

class HttpRequest {
 public:
  HttpRequest() = default;
  HttpRequest(HttpRequest&&) noexcept;
  HttpRequest& operator=(HttpRequest&&) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();
  void cancel();
  // The request runs to its end and its callbacks still run.
  void detach();
  bool active() const;

 private:
  friend class HttpClient;
  struct State;
  explicit HttpRequest(std::shared_ptr<State> s) : state_(std::move(s)) {}
  std::shared_ptr<State> state_;
};

class HttpClient {
 public:
  explicit HttpClient(EventLoop& loop, HttpOptions defaults = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  [[nodiscard]] HttpRequest getText(const std::string& url, std::function<void(HttpTextResult)> done);
  [[nodiscard]] HttpRequest getText(const std::string& url, const HttpOptions& options,
                                    std::function<void(HttpTextResult)> done);
  [[nodiscard]] HttpRequest getStream(const std::string& url, HttpStreamHandlers handlers);
  [[nodiscard]] HttpRequest getStream(const std::string& url, const HttpOptions& options,
                                      HttpStreamHandlers handlers);

  // The error of a request whose body is over its size bound.
  static inline const std::string TOO_LARGE = "the answer is larger than allowed";
  // The error of a stream whose 206 answer does not begin at its rangeFrom.
  static inline const std::string WRONG_RANGE = "the answer is not the range asked for";

  // Called on the loop with every request's URL and the options it is made with
  // (the client's defaults when the call gives none), as it starts; null for none.
  using Observer = std::function<void(const std::string& url, const HttpOptions& options)>;
  void setObserver(Observer observer);

  // Percent-encodes as RFC 3986 (UTF-8 bytes; unreserved characters kept,
  // plus any in keep, e.g. "/").
  static std::string urlEncode(std::string_view text, std::string_view keep = "");

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
