#pragma once
// An embedded web view on the stage, shown in its viewport rectangle (an empty
// one hides it; it keeps its page and history). Pages are fetched over http
// or https with the installed Env's HttpClient, with the pane's request
// options (the client's defaults until set); the pane keeps the page's
// title, plain text and links. Each load (loadURL, followLink, history back or
// forward) ends with LocationChangeEvent::LOCATION_CHANGE on a later turn of
// the loop, also when the page failed (then ERROR comes first and the page
// text says why: "The page could not be loaded (status N)." for an answer
// outside 200-299, else the failure, as for a page over its size bound). The
// pane leaves the stage when destroyed.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/HtmlText.h"
#include "platform/ui/Rect.h"

namespace platform {

class Stage;

class WebPane : public EventDispatcher {
 public:
  static inline const std::string ERROR = "error";

  WebPane() = default;
  ~WebPane() override;

  void setStage(Stage* stage);
  Stage* stage() const { return stage_; }
  const Rect& viewPort() const { return viewPort_; }
  void setViewPort(Rect r) { viewPort_ = r; }
  bool isShown() const { return stage_ != nullptr && !viewPort_.empty(); }

  // The options of the pane's later page requests (their size bound, time-outs).
  void setRequestOptions(const HttpOptions& options) { options_ = options; }
  void loadURL(const std::string& url);
  bool isHistoryBackEnabled() const { return index_ > 0; }
  bool isHistoryForwardEnabled() const { return index_ + 1 < history_.size(); }
  void historyBack();
  void historyForward();
  // The visitor follows link i of the page (relative links resolved against
  // the location); false when there is no such link or it is not http(s).
  bool followLink(std::size_t i);

  // The location of the page shown (empty before the first load ends).
  const std::string& location() const { return location_; }
  const std::string& title() const { return title_; }
  const std::string& text() const { return text_; }
  const std::vector<HtmlText::Link>& links() const { return links_; }
  const std::vector<std::string>& history() const { return history_; }
  std::size_t historyIndex() const { return index_; }
  bool loading() const { return request_.active(); }

  // url resolved against base (absolute, "/path", or relative to base's folder).
  static std::string resolve(const std::string& base, const std::string& url);

 private:
  void fetch(const std::string& url);
  Stage* stage_ = nullptr;
  Rect viewPort_;
  std::vector<std::string> history_;
  std::size_t index_ = 0;
  std::string location_;
  std::string title_;
  std::string text_;
  std::vector<HtmlText::Link> links_;
  std::optional<HttpOptions> options_;
  HttpRequest request_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
