/*
 * Wraps undecoded picture bytes in a shared Bitmap and fills in the pixel size from the header.
 * The bytes are moved in first, then readSize tells the format by their leading bytes. An
 * unrecognised or too short header leaves both sizes at 0.
 */
#include "platform/ui/Bitmap.h"

#include <cstdint>

namespace platform {
namespace {

// Without the cast, a byte such as 0xFF could be negative and spoil the shifts and comparisons.
unsigned byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned be16(const std::string& b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
unsigned le16(const std::string& b, std::size_t i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }
unsigned be32(const std::string& b, std::size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }

void readSize(const std::string& b, int& w, int& h) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
    w = static_cast<int>(be32(b, 16));
    h = static_cast<int>(be32(b, 20));
  } else if (b.size() >= 10 && b.compare(0, 4, "GIF8") == 0) {
    w = static_cast<int>(le16(b, 6));
    h = static_cast<int>(le16(b, 8));
  } else if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) {
    std::size_t i = 2;
    // The furthest read below is at i + 8, so this bound covers it.
    while (i + 9 < b.size()) {
      if (byteAt(b, i) != 0xFF) return;
      unsigned marker = byteAt(b, i + 1);
      // These markers stand alone, with no length after them.
      if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
        i += 2;
        continue;
      }
      unsigned length = be16(b, i + 2);
      bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
      if (frame) {
        h = static_cast<int>(be16(b, i + 5));
        w = static_cast<int>(be16(b, i + 7));
        return;
      }
      if (length < 2) return;
      // The length counts its own two bytes but not the marker's: 16 moves i on by 18.
      i += 2 + length;
    }
  }
}

}  // namespace

std::shared_ptr<const Bitmap> Bitmap::fromBytes(std::string source, std::string bytes) {
  auto b = std::make_shared<Bitmap>();
  b->source = std::move(source);
  b->bytes = std::move(bytes);
  readSize(b->bytes, b->width, b->height);
  return b;
}

}  // namespace platform
