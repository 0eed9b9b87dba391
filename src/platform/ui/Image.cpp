#include "platform/ui/Image.h"

#include <algorithm>
#include <cctype>

#include "platform/Env.h"

namespace platform {
namespace {

// prefix must be lower case, since only the characters of s are folded.
bool startsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool isWebAddress(const std::string& s) { return startsWithNoCase(s, "http://") || startsWithNoCase(s, "https://"); }

// A name of the application folder: no scheme, nothing that leaves the folder.
bool isLocalName(const std::string& s) {
  // The colon test turns away any scheme, such as "file:", before the name is checked as a path.
  auto colon = s.find(':');
  return colon == std::string::npos && FileSystem::isSafeName(s);
}

}  // namespace

Image::Image(std::string id, std::string source) : Component(std::move(id)) {
  if (!source.empty()) setSource(std::move(source));
}

void Image::setSource(std::string source) {
  request_.cancel();
  pendingLocal_ = false;
  bitmap_.reset();
  // The image holds the only strong reference, so replacing it expires the tokens of all earlier
  // callbacks.
  generation_ = std::make_shared<int>(0);
  source_ = std::move(source);
  invalidateDisplayList();
  // An empty source just clears the picture: neither COMPLETE nor IO_ERROR follows.
  if (source_.empty() || !Env::installed()) return;
  std::weak_ptr<int> token = generation_;
  auto& env = Env::current();
  if (isWebAddress(source_)) {
    request_ = env.http().getText(source_, [this, token](HttpTextResult r) {
      if (token.expired()) return;
      if (r.ok)
        finish(Bitmap::fromBytes(source_, std::move(r.body)));
      else
        finish(nullptr);
    });
    return;
  }
  pendingLocal_ = true;
  env.loop().post([this, token] {
    if (token.expired()) return;
    pendingLocal_ = false;
    std::optional<std::string> bytes;
    if (isLocalName(source_)) bytes = Env::current().files().readApp(source_);
    finish(bytes ? Bitmap::fromBytes(source_, std::move(*bytes)) : nullptr);
  });
}

void Image::setBitmap(BitmapPtr bitmap) {
  request_.cancel();
  pendingLocal_ = false;
  generation_ = std::make_shared<int>(0);
  source_ = bitmap ? bitmap->source : std::string();
  bitmap_ = std::move(bitmap);
  invalidateDisplayList();
}

// Dispatch comes last: listeners already see the new loaded() state, and nothing touches the image
// after they have run.
void Image::finish(BitmapPtr bitmap) {
  bitmap_ = std::move(bitmap);
  invalidateDisplayList();
  dispatchEvent(Event(bitmap_ ? COMPLETE : IO_ERROR));
}

void Image::moveBy(double dx, double dy) {
  offsetX_ = std::clamp(offsetX_ + dx, -kMaxOffset, kMaxOffset);
  offsetY_ = std::clamp(offsetY_ + dy, -kMaxOffset, kMaxOffset);
}

void Image::scaleBy(double sx, double sy) {
  setScaleX(std::clamp(scaleX() * sx, kMinScale, kMaxScale));
  setScaleY(std::clamp(scaleY() * sy, kMinScale, kMaxScale));
}

}  // namespace platform
