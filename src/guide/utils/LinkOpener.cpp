/*
 * Turns text from the guide's data into something the device can open. Web links are trimmed,
 * sorted by scheme and completed where needed; phone labels are reduced to their digits. Both
 * paths end in the same opener call, and the returned bool tells only whether a link was handed
 * over, not whether the system opened it.
 */
#include "guide/utils/LinkOpener.h"

#include <cctype>

#include "guide/utils/OmbryStringUtil.h"
#include "platform/Env.h"

namespace guide {

namespace {

std::string_view trim(std::string_view text) {
  // The cast matters: isspace is undefined for negative char values, which UTF-8 bytes can be.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The scheme of url in lower case, or empty when it has none. "host:8080/x"
// has none: a scheme is never followed by a digit.
std::string schemeOf(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    auto u = static_cast<unsigned char>(c);
    // A slash before the colon ends the search, so "example.com/a:b" has no scheme.
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(u));
  }
  if (colon + 1 < url.size() && std::isdigit(static_cast<unsigned char>(url[colon + 1]))) return {};
  return scheme;
}

void open(const std::string& url) { platform::Env::current().device().opener().openUrl(url); }

}  // namespace

std::optional<std::string> LinkOpener::webAddress(std::string_view url) {
  url = trim(url);
  if (url.empty()) return std::nullopt;
  // The address keeps its own letter case; only the copy used for the comparison is lowered.
  if (hasWebScheme(url)) return std::string(url);
  if (schemeOf(url).empty()) return "http://" + std::string(url);
  return std::nullopt;
}

std::string LinkOpener::scheme(std::string_view url) { return schemeOf(trim(url)); }

bool LinkOpener::hasWebScheme(std::string_view url) {
  std::string s = scheme(url);
  return s == "http" || s == "https";
}

bool LinkOpener::openWeb(std::string_view url) {
  auto address = webAddress(url);
  if (!address) return false;
  open(*address);
  return true;
}

bool LinkOpener::openPhone(std::string_view label) {
  // "Call 555-0100" becomes "tel:5550100".
  std::string digits = OmbryStringUtil::removeNonNumericChars(label);
  if (digits.empty()) return false;
  open("tel:" + digits);
  return true;
}

}  // namespace guide
