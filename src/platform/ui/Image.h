#pragma once
// A picture. setSource() with an http or https address fetches it through the
// installed Env's HttpClient; a plain relative name (e.g. "assets/navIcon_home.png")
// is read from the application directory. Any other scheme, or an unsafe
// name, fails. The outcome is announced with COMPLETE or IO_ERROR, always on a
// later turn of the loop. A new source (or destroying the image) cancels a
// fetch in flight. setBitmap() shows a picture that is already loaded.
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Component.h"

namespace platform {

class Image : public Component {
 public:
  static inline const std::string COMPLETE = "complete";
  static inline const std::string IO_ERROR = "ioError";

  explicit Image(std::string id = "", std::string source = "");

  const std::string& source() const { return source_; }
  void setSource(std::string source);
  // Shows bitmap at once (no notice); its source becomes the image's source.
  void setBitmap(BitmapPtr bitmap);
  const BitmapPtr& bitmap() const { return bitmap_; }
  bool loaded() const { return bitmap_ != nullptr; }
  bool loading() const { return request_.active() || pendingLocal_; }

  // Gestures move the picture from where its layout placed it by at most
  // kMaxOffset each way, and scale it within kMinScale to kMaxScale: both stay
  // finite whatever gestures come.
  static constexpr double kMaxOffset = 10000;
  static constexpr double kMinScale = 1.0 / 16;
  static constexpr double kMaxScale = 16;
  double offsetX() const { return offsetX_; }
  double offsetY() const { return offsetY_; }
  // Moves the picture by dx, dy (finite), held within kMaxOffset.
  void moveBy(double dx, double dy);
  // Multiplies the picture's scale by sx, sy (finite, greater than 0), held
  // within kMinScale to kMaxScale.
  void scaleBy(double sx, double sy);

  double measuredWidth() const override { return bitmap_ ? bitmap_->width : 0; }
  double measuredHeight() const override { return bitmap_ ? bitmap_->height : 0; }

 private:
  void finish(BitmapPtr bitmap);
  std::string source_;
  BitmapPtr bitmap_;
  HttpRequest request_;
  bool pendingLocal_ = false;
  double offsetX_ = 0;
  double offsetY_ = 0;
  std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace platform
