#include "SampleServer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "Fnv1a.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPushReportPath = "/push/wp-content/themes/push/includes/gcm/register.php";
constexpr const char* kShortLinkBase = "http://vel.mo/";
constexpr const char* kSiteAddress = "http://127.0.0.1:8765";
constexpr std::size_t kPushLogCapacity = 256;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of the hex digits at text[at, at + count), or nothing.
std::optional<unsigned> hexAt(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  unsigned value = 0;
  for (size_t i = at; i < at + count; ++i) {
    int digit = hexValue(text[i]);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value;
}

// The characters of s, or nothing when s is not well-formed UTF-8 (overlong
// forms, surrogates and values above U+10FFFF are not).
std::optional<std::u32string> decodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 4;
    if (extra > 3 || i + extra >= s.size()) return std::nullopt;
    char32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (size_t k = 1; k <= extra; ++k) {
      auto trail = static_cast<unsigned char>(s[i + k]);
      if ((trail & 0xC0) != 0x80) return std::nullopt;
      code = (code << 6) | (trail & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    out += code;
    i += extra + 1;
  }
  return out;
}

bool isValidUtf8(std::string_view s) { return decodeUtf8(s).has_value(); }

// C0 and C1 controls, DEL, the line and paragraph separators and the
// bidirectional formatting controls.
bool isControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// Well-formed UTF-8, not empty, without control characters.
bool isCleanText(std::string_view s) {
  auto text = decodeUtf8(s);
  if (!text || text->empty()) return false;
  for (char32_t c : *text) {
    if (isControl(c)) return false;
  }
  return true;
}

// Undoes percent-escaping in a query value ("+" stays "+"), with the %uXXXX
// form that the shortener's clients write for characters above 255. %XX escapes
// that do not form UTF-8 are read as Latin-1 characters, as those clients write
// them.
std::string unescapeQueryValue(const std::string& text) {
  std::string decoded = httplib::detail::decode_url(text, false);
  if (isValidUtf8(decoded)) return decoded;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string recoded;
  for (size_t i = 0; i < text.size(); ++i) {
    auto byte = text[i] == '%' ? hexAt(text, i + 1, 2) : std::nullopt;
    if (byte && *byte >= 0x80) {
      unsigned lead = 0xC0 | (*byte >> 6);
      unsigned trail = 0x80 | (*byte & 0x3F);
      recoded += {'%', kHex[lead >> 4], kHex[lead & 15], '%', kHex[trail >> 4], kHex[trail & 15]};
      i += 2;
    } else {
      recoded += text[i];
    }
  }
  return httplib::detail::decode_url(recoded, false);
}

// Undoes percent-escaping in a query value ("+" stays "+"), as it stands.
std::string unescapeExactly(const std::string& text) { return httplib::detail::decode_url(text, false); }

// The query's keys and values, each undone by unescape; a key given twice keeps its first value.
std::map<std::string, std::string> parseQuery(std::string_view target,
                                              std::string (*unescape)(const std::string&) = unescapeQueryValue) {
  std::map<std::string, std::string> params;
  size_t q = target.find('?');
  if (q == std::string_view::npos) return params;
  std::string_view query = target.substr(q + 1);
  query = query.substr(0, query.find('#'));
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string value(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
    params.emplace(unescape(std::string(pair.substr(0, eq))), unescape(value));
  }
  return params;
}

// Where a request target's path leads under root: 200 with a file, 400 for a
// path that is refused, 404 for one that names nothing. The path is decoded
// once; encoded "/", "\" or NUL, a raw "\", an empty segment (so no absolute
// path) and "." or ".." segments are refused, so a request never leaves root.
struct Resolved {
  int status;
  fs::path file;
};

Resolved resolvePath(const fs::path& root, std::string_view target) {
  std::string_view raw = target.substr(0, target.find_first_of("?#"));
  if (raw.empty() || raw.front() != '/') return {400, {}};
  std::vector<std::string> segments(1);
  for (size_t i = 1; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '/') {
      segments.emplace_back();
      continue;
    }
    if (c == '%') {
      auto byte = hexAt(raw, i + 1, 2);
      if (!byte) return {400, {}};
      c = static_cast<char>(*byte);
      if (c == '/' || c == '\0') return {400, {}};
      i += 2;
    }
    if (c == '\\' || c == '\0') return {400, {}};
    segments.back() += c;
  }
  bool directory = segments.back().empty();
  if (directory) segments.pop_back();
  fs::path file = root;
  for (const auto& segment : segments) {
    if (segment.empty() || segment == "." || segment == "..") return {400, {}};
    file /= segment;
  }
  std::error_code ec;
  if (directory) {
    if (!fs::is_directory(file, ec)) return {404, {}};
    for (const char* index : {"index.json", "index.html"}) {
      if (fs::is_regular_file(file / index, ec)) return {200, file / index};
    }
    return {404, {}};
  }
  if (!fs::is_regular_file(file, ec)) return {404, {}};
  return {200, file};
}

// A made-up but stable short key for a long URL: FNV-1a, written in base 62.
std::string shortKey(std::string_view salt, std::string_view text) {
  uint64_t h = Fnv1a().add(salt).add(text).value;
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string key;
  for (int i = 0; i < 7; ++i) {
    key += kDigits[h % 62];
    h /= 62;
  }
  return key;
}

nlohmann::json shortenAnswer(const std::map<std::string, std::string>& params) {
  auto it = params.find("longUrl");
  if (it == params.end() || it->second.empty()) {
    return {{"errorCode", 500},
            {"errorMessage", "MISSING_ARG_LONGURL"},
            {"results", nlohmann::json::object()},
            {"statusCode", "ERROR"}};
  }
  const std::string& longUrl = it->second;
  std::string hash = shortKey("", longUrl);
  nlohmann::json entry = {{"hash", hash},
                          {"shortKeywordUrl", ""},
                          {"shortUrl", kShortLinkBase + hash},
                          {"userHash", shortKey("user:", longUrl)}};
  return {{"errorCode", 0},
          {"errorMessage", ""},
          {"results", {{longUrl, entry}}},
          {"statusCode", "OK"}};
}

void setupRoutes(httplib::Server& server, const fs::path& root, SiteFiles& files, PushLog& pushLog) {
  server.Get(R"(/(?:.*/)?shorten)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(shortenAnswer(parseQuery(req.target)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
  });
  server.Get(kPushReportPath, [&pushLog](const httplib::Request& req, httplib::Response& res) {
    auto params = parseQuery(req.target, unescapeExactly);
    auto it = params.find("regId");
    if (it == params.end() || !isCleanText(it->second)) {
      res.status = 400;
      res.set_content("missing or malformed regId\n", "text/plain");
      return;
    }
    pushLog.add(it->second);
    res.set_content("registered\n", "text/plain");
  });
  server.Get("/push-log", [&pushLog](const httplib::Request&, httplib::Response& res) {
    res.set_content(pushLog.text(), "text/plain; charset=utf-8");
  });
  server.Get(".*", [root, &files](const httplib::Request& req, httplib::Response& res) {
    Resolved resolved = resolvePath(root, req.target);
    if (resolved.status == 200 && files.answer(resolved.file, req, res)) return;
    res.status = resolved.status == 200 ? 404 : resolved.status;
    res.set_content(res.status == 400 ? "bad request\n" : "not found\n", "text/plain");
  });
}

}  // namespace

SampleServer::SampleServer(fs::path root, std::optional<fs::path> pushLog, ConnectionLimits limits)
    : root_(std::move(root)), pushLog_(std::move(pushLog), kPushLogCapacity), server_(limits) {}

SampleServer::~SampleServer() { stop(); }

int SampleServer::start(int port, std::function<void()> ended) {
  int bound = server_.bindLoopback(port);
  if (bound < 0) return -1;
  files_ = std::make_unique<SiteFiles>(kSiteAddress, "http://127.0.0.1:" + std::to_string(bound));
  setupRoutes(server_, root_, *files_, pushLog_);
  running_ = true;
  thread_ = std::thread([this, ended = std::move(ended)] {
    server_.listen_after_bind();
    running_ = false;
    if (ended && !stopping_) ended();
  });
  return bound;
}

void SampleServer::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  // stop() only takes effect once the server runs.
  while (running_) {
    if (server_.is_running()) server_.stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  thread_.join();
}
