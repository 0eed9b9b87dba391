#include "guide/utils/OmbryStringUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace guide {
namespace {

struct Case {
  const char* input;
  const char* expected;
};

TEST(OmbryStringUtilTest, ConvertEntities) {
  const Case cases[] = {
      {"caf&eacute; &amp; bar &nbsp;&nbsp;", "caf&#233; &amp; bar &#160;&#160;"},
      {"&AMP; &Eacute; &eacute", "&AMP; &#201; &eacute"},  // case matters; no semicolon, no reference
      {"&amp;nbsp;", "&amp;nbsp;"},                        // an escaped reference stays
      {"no ampersand here", "no ampersand here"},
      {"", ""},
      {"&; & ;&&mdash;", "&; & ;&&#8212;"},
      {"&quot;&lt;&gt;&amp;", "&quot;&lt;&gt;&amp;"},      // the markup references are not in the table
      {"&bogus; &Nbsp; &euro;", "&bogus; &Nbsp; &#8364;"},
      {"&#233; &#x20AC;", "&#233; &#x20AC;"},              // numeric references are left alone
      {"Ren\xC3\xA9&rsquo;s &hellip;", "Ren\xC3\xA9&#8217;s &#8230;"},
      {"&euro;&euro;x&euro;", "&#8364;&#8364;x&#8364;"},
  };
  for (const auto& c : cases) EXPECT_EQ(OmbryStringUtil::convertEntities(c.input), c.expected) << c.input;
}

// A list written apart from the implementation's table, spread over its three sets.
TEST(OmbryStringUtilTest, EntityTableMatchesHtml401) {
  const std::pair<const char*, int> known[] = {
      {"nbsp", 160},   {"copy", 169},     {"reg", 174},     {"frac12", 189}, {"Agrave", 192},
      {"agrave", 224}, {"AElig", 198},    {"ETH", 208},     {"eth", 240},    {"szlig", 223},
      {"yuml", 255},   {"fnof", 402},     {"Sigma", 931},   {"sigmaf", 962}, {"omega", 969},
      {"thetasym", 977}, {"piv", 982},    {"hellip", 8230}, {"Prime", 8243}, {"weierp", 8472},
      {"image", 8465}, {"alefsym", 8501}, {"crarr", 8629},  {"hArr", 8660},  {"nabla", 8711},
      {"there4", 8756}, {"sdot", 8901},   {"rang", 9002},   {"loz", 9674},   {"diams", 9830},
      {"OElig", 338},  {"Yuml", 376},     {"tilde", 732},   {"zwnj", 8204},  {"rlm", 8207},
      {"sbquo", 8218}, {"Dagger", 8225},  {"permil", 8240}, {"rsaquo", 8250}, {"euro", 8364},
  };
  for (const auto& [name, code] : known) {
    const std::string named = std::string("&") + name + ";";
    EXPECT_EQ(OmbryStringUtil::convertEntities(named), "&#" + std::to_string(code) + ";") << name;
  }
  // The table's size (248) is checked where it is defined.
}

TEST(OmbryStringUtilTest, RemoveNonNumericChars) {
  const Case cases[] = {
      {"+1 (2)-3", "123"},
      {"(504) 555-0142 ext. 9", "50455501429"},
      {"call us!", ""},
      {"", ""},
      {"\xEF\xBC\x95" "5", "5"},  // a full-width digit is not 0 to 9
  };
  for (const auto& c : cases) EXPECT_EQ(OmbryStringUtil::removeNonNumericChars(c.input), c.expected) << c.input;
}

TEST(OmbryStringUtilTest, Truncate) {
  const std::string a27(27, 'a');
  const std::string eAcute = "\xC3\xA9";          // one UTF-16 unit, two bytes
  const std::string euro = "\xE2\x82\xAC";        // one unit, three bytes
  const std::string grin = "\xF0\x9F\x98\x80";    // two units (a surrogate pair), four bytes
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct TruncateCase {
    std::string input;
    unsigned n;
    std::string expected;
  };
  const TruncateCase cases[] = {
      {std::string(30, 'x'), 30, std::string(30, 'x')},
      {std::string(31, 'x'), 30, std::string(27, 'x') + "..."},
      {"", 30, ""},
      {times(eAcute, 30), 30, times(eAcute, 30)},                 // 60 bytes, 30 units: whole
      {times(eAcute, 31), 30, times(eAcute, 27) + "..."},
      {times(euro, 31), 30, times(euro, 27) + "..."},
      {std::string(28, 'a') + grin, 30, std::string(28, 'a') + grin},  // 30 units: whole
      {std::string(29, 'a') + grin, 30, a27 + "..."},
      {std::string(26, 'a') + grin + "bbbb", 30, std::string(26, 'a') + "..."},  // never half a pair
      {std::string(25, 'a') + grin + "bbbb", 30, std::string(25, 'a') + grin + "..."},
      {a27 + "\xC3" + "bcdef", 30, a27 + "..."},                  // a broken sequence counts as one unit
      {"abcdef", 5, "ab..."},
      {"abcdef", 2, "..."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OmbryStringUtil::truncate(c.input, c.n), c.expected) << c.input << " n=" << c.n;
}

}  // namespace
}  // namespace guide
