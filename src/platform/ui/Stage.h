#pragma once
// The application's whole drawing surface, in device pixels. Native panes (web
// panes) are put on it rather than in the component tree.
#include <algorithm>
#include <vector>

namespace platform {

class WebPane;

class Stage {
 public:
  double stageWidth() const { return width_; }
  double stageHeight() const { return height_; }
  void setSize(double w, double h) { width_ = w; height_ = h; }
  const std::vector<WebPane*>& webPanes() const { return panes_; }

 private:
  friend class WebPane;
  void attach(WebPane* p) { panes_.push_back(p); }
  void detach(WebPane* p) { panes_.erase(std::remove(panes_.begin(), panes_.end(), p), panes_.end()); }
  double width_ = 0;
  double height_ = 0;
  std::vector<WebPane*> panes_;
};

}  // namespace platform
