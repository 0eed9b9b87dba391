/*
 * Checks where an image may load its picture from, which event it announces, and how gestures
 * bound its scale and offset. The loading tests write files into the fixture's temporary folders
 * and register answers on a local HTTP server before setting a source. Outcomes are announced from
 * the event loop, so settle() has to run between setSource and a check.
 */
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "UiFixture.h"
#include "support/TestHttpServer.h"

namespace {

// A 2 x 3 PNG header is all the size reading needs.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x03", 24);

class ImageTest : public uitest::UiFixture {
 protected:
  // "complete" or "ioError", whichever the image announced for source.
  std::string load(platform::Image& image, const std::string& source) {
    std::string heard;
    auto a = image.addEventListener(platform::Image::COMPLETE, [&](const platform::Event& e) { heard = e.type(); });
    auto b = image.addEventListener(platform::Image::IO_ERROR, [&](const platform::Event& e) { heard = e.type(); });
    image.setSource(source);
    // Even a source that could be refused at once, such as javascript:alert(1), has to wait for
    // the loop before its event comes.
    EXPECT_EQ(heard, "") << "announced inside setSource";
    settle();
    return heard;
  }
  support::TestHttpServer server;
};

TEST_F(ImageTest, LoadsFromTheWebOrTheApplicationFolderAndNothingElse) {
  server.server().Get("/tile.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(kPng, "image/png"); });
  std::filesystem::create_directories(root / "app" / "assets");
  std::ofstream(root / "app" / "assets" / "navIcon_home.png", std::ios::binary) << kPng;
  // A readable picture one level above app: only its place, not its content, can make the loads
  // below fail.
  std::ofstream(root / "secret.png", std::ios::binary) << kPng;

  platform::Image image;
  EXPECT_EQ(load(image, server.baseUrl() + "/tile.png"), "complete");
  // ASSERT rather than EXPECT, since the next lines dereference bitmap().
  ASSERT_TRUE(image.loaded());
  EXPECT_EQ(image.bitmap()->width, 2);
  EXPECT_EQ(image.bitmap()->height, 3);
  EXPECT_EQ(load(image, "assets/navIcon_home.png"), "complete");

  // The same image is reused and still holds a picture when the loop starts, so the first failure
  // also has to clear it.
  for (const auto& source : {server.baseUrl() + "/missing.png", std::string("assets/none.png"),
                                   std::string("../secret.png"), (root / "secret.png").string(),
                                   "file://" + (root / "secret.png").string(), std::string("javascript:alert(1)")}) {
    EXPECT_EQ(load(image, source), "ioError") << source;
    EXPECT_FALSE(image.loaded()) << source;
  }
}

TEST_F(ImageTest, ANewSourceReplacesAFetchInFlight) {
  server.server().Get("/slow.png", [this](const httplib::Request&, httplib::Response& r) {
    server.holdUntilStopped(std::chrono::milliseconds(300));
    r.set_content(kPng, "image/png");
  });
  std::filesystem::create_directories(root / "app" / "assets");
  std::ofstream(root / "app" / "assets" / "quick.png", std::ios::binary) << kPng;
  platform::Image image;
  int announced = 0;
  auto a = image.addEventListener(platform::Image::COMPLETE, [&](const platform::Event&) { ++announced; });
  image.setSource(server.baseUrl() + "/slow.png");
  image.setSource("assets/quick.png");
  settle();
  // A late COMPLETE from the replaced fetch would make this 2.
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(image.source(), "assets/quick.png");
}

TEST(ImageBoundsTest, GesturesKeepTheScaleAndTheOffsetWithinBoundsAndFinite) {
  using platform::Image;
  platform::Image image;
  image.scaleBy(1e300, 1e-300);
  EXPECT_EQ(image.scaleX(), Image::kMaxScale);
  EXPECT_EQ(image.scaleY(), Image::kMinScale);
  // Unbounded, the products would be 1e600, past a double's range, and 1e-600, which rounds to
  // zero.
  image.scaleBy(1e300, 1e-300);
  EXPECT_EQ(image.scaleX(), Image::kMaxScale) << "no infinity from repeated huge factors";
  EXPECT_EQ(image.scaleY(), Image::kMinScale) << "no zero from repeated tiny factors";
  // The results pin the bounds: 16 * 0.5 is 8 and 0.0625 * 4 is 0.25.
  image.scaleBy(0.5, 4);
  EXPECT_EQ(image.scaleX(), 8) << "a scale at its bound still moves back from it";
  EXPECT_EQ(image.scaleY(), 0.25);

  image.moveBy(1.5e308, -1.5e308);
  // The plain sum would be 3e308, beyond the largest double of about 1.8e308.
  image.moveBy(1.5e308, -1.5e308);
  EXPECT_EQ(image.offsetX(), Image::kMaxOffset);
  EXPECT_EQ(image.offsetY(), -Image::kMaxOffset);
  // Movement past the bound is not stored up, so 10 back shows in full at once.
  image.moveBy(-10, 10);
  EXPECT_EQ(image.offsetX(), Image::kMaxOffset - 10);
  EXPECT_EQ(image.offsetY(), 10 - Image::kMaxOffset);
}

}  // namespace
