/*
 * Runs HTTP transfers on one worker thread with libcurl's multi interface and reports their
 * results on the event loop. A get call fills a shared Request, queues it under a mutex and wakes
 * the worker, which from then on owns the transfer fields. The libcurl callbacks collect headers
 * and body into the Request, and flush and finish turn these into notices posted to the loop.
 * Cancelling sets an atomic flag, which notices check before they call a handler, and queues the
 * request for removal. Handlers, the finished and detached flags and the observer belong to the
 * loop; the multi handle and the active map belong to the worker until it is joined.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/loop/EventLoop.h"

namespace platform {
namespace {

constexpr long kMaxRedirects = 5;
// Upper bound on one wait of the worker. New requests, cancels and shutdown wake it sooner, and a
// nearer idle deadline shortens the wait.
constexpr int kIdlePollMs = 1'000;

class Engine;

// One request, shared by its handle, the worker and the notices on their way.
struct Request {
  // Text gathers the whole body for one result, error pages included; Stream hands on pieces as
  // they arrive, and only those of a successful answer.
  enum class Kind { Text, Stream };

  Kind kind = Kind::Text;
  std::string url;
  HttpOptions options;
  // Atomic because the loop sets it while the worker may be inside a transfer.
  std::atomic<bool> cancelled{false};
  // Weak, so that a handle kept after the client is gone does not hold the engine alive.
  std::weak_ptr<Engine> engine;

  // Touched on the loop only.
  bool finished = false;
  bool detached = false;
  std::function<void(HttpTextResult)> textDone;
  HttpStreamHandlers handlers;

  // Touched by the worker only, once the request is handed to it.
  CURL* easy = nullptr;
  // Held from start() until release(), so it spans the whole transfer.
  EventLoop::WorkToken token;
  char errorText[CURL_ERROR_SIZE] = {};
  std::string body;  // text: the whole answer; stream: bytes not yet handed on
  long status = 0;   // of the final answer, once its headers are complete
  // The final head has been read but not yet handed on; the next flush sends it and clears this.
  bool openPending = false;
  std::chrono::steady_clock::time_point lastActivity;  // when it began or last received something
  std::int64_t loaded = 0;          // body bytes of the final answer
  std::int64_t offset = 0;          // where that body begins in the resource
  std::int64_t contentLength = -1;  // of the answer being read, -1 when not given
  std::int64_t rangeStart = -1;     // first byte of its Content-Range, -1 when none
  std::int64_t rangeTotal = -1;     // the whole length its Content-Range gives, -1 when none or "*"
  std::string etag;                 // its ETag, when strong
  curl_slist* headers = nullptr;
  bool tooLarge = false;
  bool wrongRange = false;
};

using RequestPtr = std::shared_ptr<Request>;

bool isSuccess(long status) { return status >= 200 && status < 300; }

// The value of header line `line` when it is the header `name` (lower case), else nothing.
std::optional<std::string_view> headerValue(std::string_view line, std::string_view name) {
  // The value keeps its line end: "Content-Length: 42\r\n" gives "42\r\n", which leadingNumber
  // stops at and trimmedValue cuts off.
  if (line.size() <= name.size() || line[name.size()] != ':') return std::nullopt;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return std::nullopt;
  line.remove_prefix(name.size() + 1);
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  return line;
}

// The leading decimal number of text, or -1.
std::int64_t leadingNumber(std::string_view text) {
  // Parsing stops at the first non-digit, so "1000\r\n" gives 1000; "*" and a number too large for
  // 64 bits both give -1.
  std::int64_t value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end != text.data() ? value : -1;
}

// A header value without the line end and trailing blanks; empty when longer than a validator may be.
std::string trimmedValue(std::string_view value) {
  constexpr std::size_t kMaxValidator = 512;
  while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
  // An overlong value is dropped whole, since a shortened tag would no longer match the resource.
  return value.size() <= kMaxValidator ? std::string(value) : std::string();
}

// Reads the headers that bound, place or identify the body; true at the end of the headers.
bool readHeaderLine(Request& state, std::string_view line) {
  if (line == "\r\n" || line == "\n") return true;
  // A status line begins another answer on the same request, as after a redirect or an interim
  // 100. What the previous one declared is forgotten, or its length would be held against the
  // final body.
  if (line.starts_with("HTTP/")) {
    state.contentLength = -1;
    state.rangeStart = -1;
    state.rangeTotal = -1;
    state.etag.clear();
  } else if (auto length = headerValue(line, "content-length")) {
    state.contentLength = leadingNumber(*length);
  } else if (auto range = headerValue(line, "content-range")) {
    if (range->starts_with("bytes ")) {
      state.rangeStart = leadingNumber(range->substr(6));
      const std::size_t slash = range->find('/');
      if (slash != std::string_view::npos) state.rangeTotal = leadingNumber(range->substr(slash + 1));
    }
  } else if (auto etag = headerValue(line, "etag")) {
    // A weak tag cannot vouch for a byte range (nor, within its second, a date).
    if (!etag->starts_with("W/")) state.etag = trimmedValue(*etag);
  }
  return false;
}

// Checks a successful answer's headers against the request; false to refuse it.
bool acceptBody(Request& state) {
  // Stays 0 when a range was asked for but the server answered 200: the body is then the whole
  // resource from its first byte.
  state.offset = 0;
  if (state.kind == Request::Kind::Stream && state.status == 206) {
    // A partial answer counts only when it begins exactly at the byte asked for; otherwise its
    // data would be joined on at the wrong place. One that nobody asked for is refused too.
    if (state.options.rangeFrom <= 0 || state.rangeStart != state.options.rangeFrom) {
      state.wrongRange = true;
      return false;
    }
    state.offset = state.options.rangeFrom;
  }
  // The limit covers the whole resource, including the part before the offset. With a limit of
  // 1000 and an offset of 600, a declared length of 400 passes and 401 is refused before any body
  // is read.
  if (state.contentLength >= 0 && state.contentLength > state.options.maxBodyBytes - state.offset) {
    state.tooLarge = true;
    return false;
  }
  return true;
}

// What the worker hands a stream's handlers in one go, in this order.
struct StreamUpdate {
  bool open = false;
  HttpStreamHead head;
  std::string data;
  bool progress = false;
  std::int64_t loaded = 0;
  std::int64_t total = -1;
  bool final = false;
  std::string error;  // when final and failed
};

// Called by libcurl once per header line. Returning anything but the given length aborts the
// transfer; finish() then derives the error text from the flags and the status rather than from
// libcurl's write error.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<Request*>(user);
  const size_t length = size * count;
  state->lastActivity = std::chrono::steady_clock::now();
  if (!readHeaderLine(*state, std::string_view(data, length))) return length;
  long status = 0;
  curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
  // Interim answers and redirects that will be followed come before the final one.
  if (status < 200 || (status >= 300 && status < 400)) return length;
  state->status = status;
  // Set before the checks below, so that a refused answer still has its head reported ahead of the
  // error.
  if (state->kind == Request::Kind::Stream) state->openPending = true;
  if (isSuccess(status) && !acceptBody(*state)) return 0;
  // A stream of an error page is of no use; stop it here.
  if (state->kind == Request::Kind::Stream && !isSuccess(status)) return 0;
  return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* state = static_cast<Request*>(user);
  const size_t length = size * count;
  // Aborts at the next piece of data instead of waiting until the worker takes up the removal.
  if (state->cancelled.load(std::memory_order_relaxed)) return 0;
  state->lastActivity = std::chrono::steady_clock::now();
  // A stream hands on only the body of a successful answer.
  if (state->kind == Request::Kind::Stream && !isSuccess(state->status)) return length;
  // Counts all bytes received so far, not just those in the buffer, because flush() empties that
  // for streams. With limit 1000, offset 600 and 300 loaded, a piece of 100 fits and one of 101
  // does not. Subtracting from the limit avoids a sum that could overflow.
  if (static_cast<std::int64_t>(length) > state->options.maxBodyBytes - state->offset - state->loaded) {
    state->tooLarge = true;
    // Swapping with an empty string frees the memory at once, which clear() need not do.
    std::string().swap(state->body);
    return 0;
  }
  state->body.append(data, length);
  state->loaded += static_cast<std::int64_t>(length);
  return length;
}

// Runs on the loop. The cancelled flag is read again before each handler, because the one before
// it may have cancelled the request.
void deliverStream(const RequestPtr& state, StreamUpdate& update) {
  auto& handlers = state->handlers;
  auto wanted = [&] { return !state->cancelled.load(); };
  if (update.open && wanted() && handlers.onHead) handlers.onHead(update.head);
  if (!update.data.empty() && wanted() && handlers.onData) handlers.onData(update.data);
  if (update.progress && wanted() && handlers.onProgress) handlers.onProgress(update.loaded, update.total);
  if (!update.final || !wanted()) return;
  // Set before the last handler runs, so that inside it active() is false and cancel() does
  // nothing.
  state->finished = true;
  // Moving the handlers out lets go of all they captured when this call returns, even if a handle
  // still keeps the request.
  HttpStreamHandlers last = std::move(state->handlers);
  state->handlers = {};
  if (update.error.empty()) {
    if (last.onComplete) last.onComplete();
  } else if (last.onError) {
    last.onError(update.error);
  }
}

// Owns the worker thread and the libcurl multi handle. The two queues and the stop flag are the
// only engine members that both threads change, under the mutex; results travel back through
// post().
class Engine {
 public:
  Engine(EventLoop& loop, HttpOptions defaults) : loop_(loop), defaults_(defaults) {
    static std::once_flag globalInit;
    // libcurl's global setup has to come before its other calls and is done once per process,
    // however many engines there are.
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // Started last, since run() uses the multi handle straight away.
    worker_ = std::thread([this] { run(); });
  }

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Stops the worker and drops every request with whatever it has not yet delivered.
  ~Engine() {
    // Notices already queued on the loop look at this flag when their turn comes and then do
    // nothing.
    alive_->store(false);
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    worker_.join();
    // With the worker joined, its data may be touched here. Requests it never picked up join the
    // active ones, so that both give back their work token and are marked cancelled.
    for (auto& state : toAdd_) active_.emplace(state.get(), std::move(state));
    for (const auto& [raw, state] : active_) {
      state->cancelled = true;
      release(*state);
    }
    curl_multi_cleanup(multi_);
  }

  const HttpOptions& defaults() const { return defaults_; }
  void setObserver(HttpClient::Observer observer) { observer_ = std::move(observer); }

  void start(RequestPtr state, Request::Kind kind, const std::string& url, const HttpOptions& options,
             std::weak_ptr<Engine> self) {
    // Called inline, before the request is queued.
    if (observer_) observer_(url, options);
    state->kind = kind;
    state->url = url;
    state->options = options;
    state->engine = std::move(self);
    state->token = loop_.beginWork();
    {
      std::lock_guard lock(mutex_);
      // The request's fields are complete by now; the mutex makes them visible to the worker,
      // which may take it up at once.
      toAdd_.push_back(std::move(state));
    }
    curl_multi_wakeup(multi_);
  }

  void cancel(RequestPtr state) {
    {
      std::lock_guard lock(mutex_);
      toRemove_.push_back(std::move(state));
    }
    curl_multi_wakeup(multi_);
  }

 private:
  void run() {
    for (;;) {
      std::vector<RequestPtr> adds;
      std::vector<RequestPtr> removes;
      {
        std::lock_guard lock(mutex_);
        // Active requests are left as they are for the destructor to release after the join.
        if (stopping_) return;
        adds.swap(toAdd_);
        removes.swap(toRemove_);
      }
      // Adds go before removes, so a request started and cancelled within one round is seen by
      // add(), which drops it.
      for (auto& state : adds) add(std::move(state));
      for (const auto& state : removes) {
        // A request that has already finished or was never added is not in the map, so it is not
        // released a second time.
        if (active_.erase(state.get())) release(*state);
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      // Each stream gets at most one notice a round here, holding everything that arrived in it.
      for (const auto& [raw, state] : active_) {
        if (state->kind == Request::Kind::Stream) flush(state, false, {});
      }
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Request* raw = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
        // Removing the handle invalidates the message, so its result is passed by value.
        finish(raw, message->data.result);
      }
      // failIdle() runs before the wait begins. A wakeup sent while the worker was busy is not
      // lost: it makes this poll return at once.
      curl_multi_poll(multi_, nullptr, 0, failIdle(), nullptr);
    }
  }

  // Fails the requests that received nothing for their idle time-out; returns
  // how long the worker may wait before the next one could be due.
  int failIdle() {
    const auto now = std::chrono::steady_clock::now();
    auto wait = std::chrono::milliseconds(kIdlePollMs);
    // Collected first, because finish() erases from the map being walked.
    std::vector<Request*> idle;
    for (const auto& [raw, state] : active_) {
      if (state->options.idleTimeoutMs <= 0) continue;
      const auto deadline = state->lastActivity + std::chrono::milliseconds(state->options.idleTimeoutMs);
      if (deadline <= now)
        idle.push_back(raw);
      else
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
    for (Request* raw : idle)
      finish(raw, CURLE_OPERATION_TIMEDOUT, "no data for " + std::to_string(raw->options.idleTimeoutMs) + " ms");
    return static_cast<int>(wait.count());
  }

  void add(RequestPtr state) {
    if (state->cancelled) {
      state->token = {};
      return;
    }
    Request* raw = state.get();
    // Idle time counts from here, so time spent in the queue does not use it up.
    state->lastActivity = std::chrono::steady_clock::now();
    // Entered before anything can fail, since finish() reports only requests it finds in the map.
    active_.emplace(raw, state);
    CURL* easy = curl_easy_init();
    if (!easy) {
      finish(raw, CURLE_FAILED_INIT);
      return;
    }
    state->easy = easy;
    const auto& options = state->options;
    curl_easy_setopt(easy, CURLOPT_URL, state->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, state.get());
    // libcurl writes into this buffer for as long as the handle lives; the request owns both.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state->errorText);
    // Keeps libcurl from using signals for its time-outs, which does not go with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, state.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Set for redirects as well, so that an answer cannot lead the client to another scheme such
    // as file.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    const std::string range = std::to_string(options.rangeFrom) + "-";
    if (state->kind == Request::Kind::Stream && options.rangeFrom > 0) {
      curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
      // A line break in the value would start a header line of its own; such a value is left out
      // and the range is sent without the condition.
      if (!options.ifRange.empty() && options.ifRange.find_first_of("\r\n") == std::string::npos) {
        // libcurl does not copy this list, so the request keeps it until release(); the range
        // string above is copied.
        state->headers = curl_slist_append(nullptr, ("If-Range: " + options.ifRange).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, state->headers);
      }
    }
    if (const CURLMcode rc = curl_multi_add_handle(multi_, easy); rc != CURLM_OK) {
      finish(raw, CURLE_FAILED_INIT, curl_multi_strerror(rc));
    }
  }

  // Hands the answer over and forgets the request; its work token goes last.
  void finish(Request* raw, CURLcode code, std::string error = {}) {
    auto it = active_.find(raw);
    if (it == active_.end()) return;
    // This copy keeps the request alive after the map entry is erased below.
    RequestPtr state = it->second;
    long status = 0;
    if (state->easy) curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
    // A text given by the caller wins. Next come the refusal flags, then the HTTP status, and only
    // then libcurl's code, because a deliberate abort shows up there as a mere write error.
    if (error.empty()) {
      if (state->tooLarge) {
        error = HttpClient::TOO_LARGE;
        std::string().swap(state->body);
      } else if (state->wrongRange) {
        error = HttpClient::WRONG_RANGE;
      } else if (status != 0 && !isSuccess(status)) {
        error = "HTTP " + std::to_string(status);
      } else if (code != CURLE_OK) {
        error = state->errorText[0] ? state->errorText : curl_easy_strerror(code);
      }
    }
    if (state->kind == Request::Kind::Text) {
      HttpTextResult result;
      result.ok = error.empty();
      result.status = static_cast<int>(status);
      result.body = std::move(state->body);
      result.error = std::move(error);
      post([state, result = std::move(result)]() mutable {
        if (state->cancelled) return;
        state->finished = true;
        auto done = std::move(state->textDone);
        state->textDone = nullptr;
        if (done) done(std::move(result));
      });
    } else {
      // onHeader passes over 3xx answers, so one that ends the transfer, such as a 304, still has
      // its head to report.
      if (status != 0 && state->status == 0) {
        state->status = status;
        state->openPending = true;
      }
      flush(state, true, std::move(error));
    }
    active_.erase(it);
    release(*state);
  }

  void flush(const RequestPtr& state, bool final, std::string error) {
    StreamUpdate update;
    update.open = state->openPending;
    state->openPending = false;
    if (update.open) {
      update.head.status = static_cast<int>(state->status);
      update.head.validator = state->etag;
      // For a 206 the content length covers only the part sent, so the total comes from
      // Content-Range.
      update.head.total = state->status == 206 ? state->rangeTotal : state->contentLength;
      update.head.from = state->status == 206 ? state->rangeStart : 0;
    }
    if (!state->body.empty()) {
      update.data = std::move(state->body);
      // A moved-from string has no specified content, and onBody appends to this one again.
      state->body.clear();
      update.progress = true;
      // Progress is measured in the whole resource: with offset 600, 100 bytes loaded and a
      // content length of 400 it reports 700 of 1000.
      update.loaded = state->offset + state->loaded;
      update.total = state->contentLength >= 0 ? state->offset + state->contentLength : -1;
    }
    update.final = final;
    update.error = std::move(error);
    if (!update.open && !update.progress && !final) return;
    post([state, update = std::move(update)]() mutable { deliverStream(state, update); });
  }

  template <typename Fn>
  void post(Fn fn) {
    // The flag is captured by shared pointer, so it can still be read when the engine is gone.
    loop_.postFromAnyThread([alive = alive_, fn = std::move(fn)]() mutable {
      if (alive->load()) fn();
    });
  }

  void release(Request& state) {
    if (state.easy) {
      // The handle leaves the multi handle before its cleanup, and the header list is freed only
      // after that, when no transfer can read it.
      curl_multi_remove_handle(multi_, state.easy);
      curl_easy_cleanup(state.easy);
      state.easy = nullptr;
    }
    curl_slist_free_all(state.headers);
    state.headers = nullptr;
    state.token = {};
  }

  EventLoop& loop_;
  HttpOptions defaults_;
  HttpClient::Observer observer_;  // loop only
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  CURLM* multi_ = nullptr;

  std::mutex mutex_;
  std::vector<RequestPtr> toAdd_;
  std::vector<RequestPtr> toRemove_;
  bool stopping_ = false;

  std::unordered_map<Request*, RequestPtr> active_;  // worker only
  std::thread worker_;
};

}  // namespace

struct HttpRequest::State : Request {};

struct HttpClient::Impl : Engine {
  using Engine::Engine;
};

HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;

// Replacing a handle cancels the request it held, unless that one was detached or has finished.
HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
  if (this != &other) {
    if (state_ && !state_->detached) cancel();
    state_ = std::move(other.state_);
  }
  return *this;
}

HttpRequest::~HttpRequest() {
  if (state_ && !state_->detached) cancel();
}

void HttpRequest::cancel() {
  // The exchange lets only the first call through, so a request is queued for removal once. From
  // here on its queued notices call no handler.
  if (!state_ || state_->finished || state_->cancelled.exchange(true)) return;
  if (auto engine = state_->engine.lock()) engine->cancel(state_);
}

void HttpRequest::detach() {
  // The request now runs on without its handle, kept alive by the engine and its notices; an
  // explicit cancel() still stops it.
  if (state_) state_->detached = true;
}

bool HttpRequest::active() const { return state_ && !state_->finished && !state_->cancelled; }

HttpClient::HttpClient(EventLoop& loop, HttpOptions defaults) : impl_(std::make_shared<Impl>(loop, defaults)) {}

HttpClient::~HttpClient() = default;

HttpRequest HttpClient::getText(const std::string& url, std::function<void(HttpTextResult)> done) {
  return getText(url, impl_->defaults(), std::move(done));
}

HttpRequest HttpClient::getText(const std::string& url, const HttpOptions& options,
                                std::function<void(HttpTextResult)> done) {
  auto state = std::make_shared<HttpRequest::State>();
  // Set before start(), after which the worker may already be at work on the request.
  state->textDone = std::move(done);
  // impl_ is passed along as a weak pointer, through which the handle later reaches the engine to
  // cancel.
  impl_->start(state, Request::Kind::Text, url, options, impl_);
  return HttpRequest(std::move(state));
}

HttpRequest HttpClient::getStream(const std::string& url, HttpStreamHandlers handlers) {
  return getStream(url, impl_->defaults(), std::move(handlers));
}

HttpRequest HttpClient::getStream(const std::string& url, const HttpOptions& options, HttpStreamHandlers handlers) {
  auto state = std::make_shared<HttpRequest::State>();
  state->handlers = std::move(handlers);
  impl_->start(state, Request::Kind::Stream, url, options, impl_);
  return HttpRequest(std::move(state));
}

void HttpClient::setObserver(Observer observer) { impl_->setObserver(std::move(observer)); }

// Works byte by byte, so each byte of a multi-byte character gets its own escape: "a b/é" with "/"
// in keep gives "a%20b/%C3%A9".
std::string HttpClient::urlEncode(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Unsigned, because a negative char would give a negative index into the hex digits below.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved || keep.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

}  // namespace platform
