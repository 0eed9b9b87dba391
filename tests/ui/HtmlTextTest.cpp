/*
 * Checks how simple HTML is turned into text for display: plain text with references decoded, the
 * links found in it, and a cleaned form without tags or control characters. The tests are tables
 * of inputs and exact UTF-8 results.
 */
#include "platform/ui/HtmlText.h"

#include <gtest/gtest.h>

namespace {

using platform::HtmlText;

TEST(HtmlTextTest, SimpleHtmlBecomesPlainTextWithReferencesDecoded) {
  struct Case {
    const char* html;
    const char* plain;
  };
  const Case cases[] = {
      {"Caf&#233; &amp; Bar", "Caf\xc3\xa9 & Bar"},
      {"It&#8217;s &#x263A;", "It\xe2\x80\x99s \xe2\x98\xba"},
      {"<p>One</p><p>Two<br/>Three</p>", "One\nTwo\nThree"},
      {"<b>bold</b> &lt;tag&gt; &bogus; &#xD800;", "bold <tag> &bogus; \xef\xbf\xbd"},
      {"<script>alert(1)</script>Text<!-- note -->", "Text"},
      {"5 < 6 and 7 > 2", "5 < 6 and 7 > 2"},
  };
  // A surrogate such as &#xD800; becomes U+FFFD, the bytes EF BF BD, while an unknown name stays
  // as written.
  for (auto& c : cases) EXPECT_EQ(HtmlText::toPlainText(c.html), c.plain) << c.html;
}

TEST(HtmlTextTest, LinksKeepTheirTargetAndText) {
  auto links = HtmlText::links("<a href='event:clickhandler'>Go to this Stop &gt;</a> and <A HREF=\"/app/x.html\">X</A>");
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].href, "event:clickhandler");
  EXPECT_EQ(links[0].text, "Go to this Stop >");
  EXPECT_EQ(links[1].href, "/app/x.html");
}

TEST(HtmlTextTest, CleanLeavesNoMarkupOrControlCharacters) {
  struct Case {
    std::string text;
    std::string clean;
  };
  const Case cases[] = {
      {"\x1b[2J\x1b]0;title\x07Name", "[2J]0;titleName"},
      {"Tab\there\r\nnext", "Tab here\nnext"},
      {"<img src=x onerror=y>Shop", "Shop"},
      {"evil &#27;[31m", "evil [31m"},
      {"bidi \xe2\x80\xae" "txet", "bidi txet"},
      {"c1 \xc2\x9b" "x, bad \xff\xfe utf", "c1 x, bad ?? utf"},
      {"Fine: caf\xc3\xa9 \xf0\x9f\x8d\xb7", "Fine: caf\xc3\xa9 \xf0\x9f\x8d\xb7"},
  };
  // &#27; decodes to the escape character and must still be removed, so cleaning has to cover
  // decoded references too. Each invalid byte becomes one question mark.
  for (auto& c : cases) EXPECT_EQ(HtmlText::clean(c.text), c.clean) << c.text;
  EXPECT_EQ(HtmlText::cleanLine("a\nb"), "a b");
}

}  // namespace
