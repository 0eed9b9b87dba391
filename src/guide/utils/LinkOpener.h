#pragma once
// Opening links with the system (Env's device opener). Only web pages (http,
// https) and telephone numbers ("tel:") are opened. A link's scheme is a letter
// followed by letters, digits, "+", "-" or ".", then ":"; but "host:port" (the
// text before the colon holds a dot or is "localhost", and digits follow it up
// to the end or a "/", "?" or "#") is a host with no scheme.
#include <optional>
#include <string>
#include <string_view>

namespace guide {

class LinkOpener {
 public:
  LinkOpener() = delete;

  // The address a web link opens: url (blanks around it dropped) when it has
  // an http or https scheme, "http:" + url when it begins with "//" and a host,
  // "http://" + url when it has no scheme; nothing for an empty url or one with
  // another scheme.
  static std::optional<std::string> webAddress(std::string_view url);

  // Whether url's scheme is http or https.
  static bool hasWebScheme(std::string_view url);

  // Opens webAddress(url); false, opening nothing, when there is none.
  static bool openWeb(std::string_view url);

  // Opens "tel:" followed by the digits of label; false, opening nothing, when
  // label holds no digit.
  static bool openPhone(std::string_view label);
};

}  // namespace guide
