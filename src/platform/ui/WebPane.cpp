/*
 * Keeps a browsing history and turns the address it points at into a title, plain text and links.
 * Loading and moving back or forward change index_ first and then hand the address to fetch(),
 * which replaces the pane's single request and delivers the outcome later from the event loop.
 * location_, title_, text_ and links_ change together when a load ends, so until then they still
 * describe the previous page.
 */
#include "platform/ui/WebPane.h"

#include <cctype>

#include "platform/Env.h"
#include "platform/data/Utf8.h"
#include "platform/ui/LocationChangeEvent.h"
#include "platform/ui/Stage.h"

namespace platform {
namespace {

bool isWeb(const std::string& url) {
  auto lower = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string head = lower(url.substr(0, 8));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// Gives the index of the colon after a leading scheme, or npos: "mailto:x" gives 6, while "a/b:c"
// stops at the slash and has none.
std::size_t schemeEnd(const std::string& url) {
  std::size_t i = 0;
  while (i < url.size() && (std::isalnum(static_cast<unsigned char>(url[i])) || url[i] == '+' || url[i] == '-' || url[i] == '.')) ++i;
  return i > 0 && i < url.size() && url[i] == ':' && std::isalpha(static_cast<unsigned char>(url[0])) ? i : std::string::npos;
}

// Searches a lower-cased copy of equal length, so its offsets also fit html. The open tag comes
// without its ">", which lets attributes pass; with no closing tag the rest of html is taken.
std::string between(const std::string& html, const std::string& open, const std::string& close) {
  std::string low = html;
  for (auto& c : low) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto start = low.find(open);
  if (start == std::string::npos) return {};
  start = low.find('>', start);
  if (start == std::string::npos) return {};
  auto end = low.find(close, start);
  return html.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

}  // namespace

WebPane::~WebPane() {
  if (stage_) stage_->detach(this);
}

void WebPane::setStage(Stage* stage) {
  if (stage_) stage_->detach(this);
  stage_ = stage;
  if (stage_) stage_->attach(this);
}

void WebPane::loadURL(const std::string& url) {
  // Drops the forward entries: with a, b, c and index 1, loading d leaves a, b, d. An empty
  // history is skipped, as resize(1) would add a blank entry.
  if (!history_.empty()) history_.resize(index_ + 1);
  history_.push_back(url);
  index_ = history_.size() - 1;
  fetch(url);
}

void WebPane::historyBack() {
  if (!isHistoryBackEnabled()) return;
  --index_;
  fetch(history_[index_]);
}

void WebPane::historyForward() {
  if (!isHistoryForwardEnabled()) return;
  ++index_;
  fetch(history_[index_]);
}

bool WebPane::followLink(std::size_t i) {
  if (i >= links_.size()) return false;
  // Resolves against location_, the page links_ came from; history_[index_] may already name one
  // still loading.
  std::string url = resolve(location_, links_[i].href);
  if (!isWeb(url)) return false;
  loadURL(url);
  return true;
}

std::string WebPane::resolve(const std::string& base, const std::string& url) {
  if (schemeEnd(url) != std::string::npos) return url;
  auto colon = schemeEnd(base);
  if (colon == std::string::npos) return url;
  if (url.rfind("//", 0) == 0) return base.substr(0, colon + 1) + url;
  auto hostStart = base.compare(colon + 1, 2, "//") == 0 ? colon + 3 : colon + 1;
  auto pathStart = base.find('/', hostStart);
  std::string origin = pathStart == std::string::npos ? base : base.substr(0, pathStart);
  if (url.rfind('/', 0) == 0) return origin + url;
  std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
  // The query goes before the last slash is sought, as it may hold slashes: "/a/b?p=/x" becomes
  // "/a/b", then "/a/".
  path = path.substr(0, path.find_first_of("?#"));
  path = path.substr(0, path.rfind('/') + 1);
  return origin + path + url;
}

void WebPane::fetch(const std::string& url) {
  request_.cancel();
  auto alive = std::weak_ptr<int>(alive_);
  auto fail = [this, url](const std::string& why) {
    location_ = url;
    title_.clear();
    links_.clear();
    text_ = "The page could not be loaded (" + why + ").";
    dispatchEvent(Event(ERROR));
    dispatchEvent(LocationChangeEvent(LocationChangeEvent::LOCATION_CHANGE, location_));
  };
  if (!Env::installed()) return;
  if (!isWeb(url)) {
    // Posted rather than called, so the events come after loadURL() has returned; by then the pane
    // may be gone, hence alive.
    Env::current().loop().post([alive, fail] {
      if (!alive.expired()) fail("not a web address");
    });
    return;
  }
  auto answered = [this, alive, url, fail](HttpTextResult r) {
    if (alive.expired()) return;
    if (!r.ok) {
      // A page refused for its size or cut short may have come with status 200.
      const bool errorStatus = r.status != 0 && (r.status < 200 || r.status > 299);
      fail(errorStatus ? "status " + std::to_string(r.status) : r.error);
      return;
    }
    location_ = url;
    if (!isUtf8(r.body)) r.body = decodeUtf8(r.body);
    title_ = HtmlText::toPlainText(between(r.body, "<title", "</title"));
    text_ = HtmlText::toPlainText(r.body);
    links_ = HtmlText::links(r.body);
    dispatchEvent(LocationChangeEvent(LocationChangeEvent::LOCATION_CHANGE, location_));
  };
  HttpClient& http = Env::current().http();
  request_ = options_ ? http.getText(url, *options_, std::move(answered)) : http.getText(url, std::move(answered));
}

}  // namespace platform
