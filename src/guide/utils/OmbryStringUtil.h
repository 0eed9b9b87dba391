#pragma once
// Text helpers of the guide's screens: named HTML character references to
// numeric ones (for the rich-text field), the digits of a phone number (for a
// "tel:" link), and truncation of a label with "...". Texts are UTF-8.
#include <string>
#include <string_view>

namespace guide {

class OmbryStringUtil {
 public:
  OmbryStringUtil() = delete;

  // Every "&name;" that is an HTML 4.01 named reference (quot, amp, lt and gt
  // excepted) replaced by its decimal reference: "&eacute;" gives "&#233;".
  // Names are case-sensitive; anything else is left as it stands.
  static std::string convertEntities(std::string_view text);

  // The characters 0 to 9 of text, in their order.
  static std::string removeNonNumericChars(std::string_view text);

  // text itself when it is at most n UTF-16 code units long; otherwise its
  // first n - 3 units followed by "...", backing off so that no character is
  // cut in two (the result is then one unit shorter). With n below 3 a longer
  // text gives "...".
  static std::string truncate(std::string_view text, unsigned n);
};

}  // namespace guide
