#pragma once
// A loaded picture: where it came from and its bytes (undecoded). The pixel
// size is read from a PNG, GIF or JPEG header when it has one, else 0.
#include <memory>
#include <string>

namespace platform {

struct Bitmap {
  std::string source;
  std::string bytes;
  int width = 0;
  int height = 0;

  static std::shared_ptr<const Bitmap> fromBytes(std::string source, std::string bytes);
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace platform
