// Which links are opened with the system, and as what.
#include <gtest/gtest.h>

#include "guide/utils/LinkOpener.h"
#include "support/GuideFixture.h"

namespace {

using guide::LinkOpener;

TEST(LinkOpenerTest, WebAddresses) {
  const struct {
    const char* url;
    const char* opens;  // null: refused
  } cases[] = {
      // Other schemes, whatever follows their colon.
      {"tel:5551234", nullptr},
      {"sms:5551234", nullptr},
      {"geo:29.95,-90.06", nullptr},
      {"mailto:1@x.example", nullptr},
      {"javascript:1", nullptr},
      {"data:1,hi", nullptr},
      {"ftp://x.example", nullptr},
      {"file:///etc/passwd", nullptr},
      // No scheme: a host, perhaps with a port.
      {"www.cellar.example/early", "http://www.cellar.example/early"},
      {"www.cellar.example:8080/a", "http://www.cellar.example:8080/a"},
      {"//cdn.example/x", "http://cdn.example/x"},
      // A web scheme, in any case.
      {"HTTPS://Example.com/A", "HTTPS://Example.com/A"},
      {"http://x.example", "http://x.example"},
      // The edges of that rule: "localhost" is a host, and "//" needs one.
      {"localhost:8080/x", "http://localhost:8080/x"},
      {"///etc/passwd", nullptr},
      // More of the same: a bare host, a query, a port before a path, a longer script.
      {"www.quayhall.example", "http://www.quayhall.example"},
      {"http://a.example/x?y=1", "http://a.example/x?y=1"},
      {"https://a.example", "https://a.example"},
      {"a.example:8080/menu", "http://a.example:8080/menu"},
      {"javascript:alert(1)", nullptr},
      // Blanks around a link, and no link at all.
      {"  www.quayhall.example ", "http://www.quayhall.example"},
      {"", nullptr},
      {"   ", nullptr},
  };
  support::GuideFixture fx(false);
  platform::Env::Scope scope(fx.env);
  const auto& opened = fx.device.opener().opened();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto address = LinkOpener::webAddress(c.url);
    EXPECT_EQ(address.has_value(), c.opens != nullptr);
    if (address) {
      EXPECT_EQ(*address, c.opens);
    }
    const std::size_t before = opened.size();
    EXPECT_EQ(LinkOpener::openWeb(c.url), c.opens != nullptr);
    EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0));
    if (c.opens) {
      EXPECT_EQ(opened.back(), c.opens);
    }
  }
}

// The plus sign, blanks, brackets and hyphen are dropped. Text without a digit is refused and
// leaves no entry, so the list ends with one.
TEST(LinkOpenerTest, PhoneNumbersOpenAsTheirDigits) {
  support::GuideFixture fx(false);
  platform::Env::Scope scope(fx.env);
  EXPECT_TRUE(LinkOpener::openPhone("+1 (555) 555-0107"));
  EXPECT_FALSE(LinkOpener::openPhone("call us"));
  EXPECT_EQ(fx.device.opener().opened(), std::vector<std::string>{"tel:15555550107"});
}

}  // namespace
