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

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Whether text before a colon reads as a host name: it holds a dot, or it is
// "localhost".
bool looksLikeHost(std::string_view text) {
  if (text.find('.') != std::string_view::npos) return true;
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "localhost";
}

// Whether the text after a colon is a port: one or more digits up to its end
// or to a "/", "?" or "#".
bool isPort(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && isDigit(text[digits])) ++digits;
  return digits > 0 && (digits == text.size() || std::string_view("/?#").find(text[digits]) != std::string_view::npos);
}

// The scheme of url in lower case, or empty when it has none: a scheme is a
// letter followed by letters, digits, "+", "-" or ".", then a colon, unless the
// colon is a host's port ("www.x.example:8080/a", "localhost:80").
std::string schemeOf(std::string_view url) {
  auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
    scheme += static_cast<char>(std::tolower(u));
  }
  if (looksLikeHost(url.substr(0, colon)) && isPort(url.substr(colon + 1))) return {};
  return scheme;
}

void open(const std::string& url) { platform::Env::current().device().opener().openUrl(url); }

}  // namespace

std::optional<std::string> LinkOpener::webAddress(std::string_view url) {
  url = trim(url);
  if (url.empty()) return std::nullopt;
  if (url.starts_with("//")) {
    if (url.size() == 2 || url[2] == '/') return std::nullopt;
    return "http:" + std::string(url);
  }
  const std::string scheme = schemeOf(url);
  if (scheme == "http" || scheme == "https") return std::string(url);
  if (scheme.empty()) return "http://" + std::string(url);
  return std::nullopt;
}

bool LinkOpener::hasWebScheme(std::string_view url) {
  const std::string scheme = schemeOf(trim(url));
  return scheme == "http" || scheme == "https";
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
