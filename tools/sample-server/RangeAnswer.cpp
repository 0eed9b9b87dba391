/*
 * Turns a Range field into the status, first byte and length to send. oneRange() reads the text
 * without knowing the resource, and decide() then fits the positions to its length. Whatever
 * oneRange() rejects falls back to the whole resource, never to an error.
 */
#include "RangeAnswer.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Marks an absent position; number() saturates one below it, so typed digits cannot be mistaken
// for it.
constexpr std::uint64_t kNone = std::numeric_limits<std::uint64_t>::max();

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The digits of text as a number (saturating), kNone for none, nothing when another character comes.
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty()) return kNone;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    auto digit = static_cast<std::uint64_t>(c - '0');
    // Compares before multiplying, so nothing wraps: 18446744073709551615 becomes kNone - 1, and
    // further digits leave it there.
    value = value > (kNone - 1 - digit) / 10 ? kNone - 1 : value * 10 + digit;
  }
  return value;
}

bool startsWithBytes(std::string_view text) {
  constexpr std::string_view kUnit = "bytes=";
  if (text.size() < kUnit.size()) return false;
  // This form of std::equal reads as many bytes of text as kUnit has, hence the size check above.
  return std::equal(kUnit.begin(), kUnit.end(), text.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// One byte range "first-[last]" or "-suffix": its first and last position (kNone where absent).
std::optional<std::pair<std::uint64_t, std::uint64_t>> oneRange(std::string_view range) {
  range = trimmed(range);
  if (!startsWithBytes(range)) return std::nullopt;
  std::string_view spec = trimmed(range.substr(6));
  std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return std::nullopt;
  auto first = number(spec.substr(0, dash));
  auto last = number(spec.substr(dash + 1));
  if (!first || !last || (*first == kNone && *last == kNone)) return std::nullopt;
  // A reversed range such as "9-5" counts as malformed, so it gets 200 and not 416.
  if (*first != kNone && *last != kNone && *last < *first) return std::nullopt;
  return std::pair{*first, *last};
}

}  // namespace

RangeAnswer RangeAnswer::decide(std::optional<std::string_view> range, std::optional<std::string_view> ifRange,
                                std::string_view etag, std::uint64_t total) {
  const RangeAnswer whole{200, 0, total};
  auto spec = range ? oneRange(*range) : std::nullopt;
  if (!spec) return whole;
  if (ifRange && trimmed(*ifRange) != etag) return whole;
  auto [first, last] = *spec;
  if (first == kNone) {  // the last `last` bytes
    if (last == 0 || total == 0) return {416, 0, 0};
    // A suffix longer than the resource means all of it: "-500" of 200 bytes gives first 0, length
    // 200.
    std::uint64_t length = std::min(last, total);
    return {206, total - length, length};
  }
  // Also catches an empty resource, so total - 1 below cannot wrap.
  if (first >= total) return {416, 0, 0};
  last = last == kNone ? total - 1 : std::min(last, total - 1);
  // For "5-99" of 10 bytes, last becomes 9 and the length 5.
  return {206, first, last - first + 1};
}

std::string RangeAnswer::contentRange(std::uint64_t total) const {
  if (status == 416) return "bytes */" + std::to_string(total);
  // Relies on a 206 having a length of at least 1; first 5, length 5 of 10 gives "bytes 5-9/10".
  return "bytes " + std::to_string(first) + "-" + std::to_string(first + length - 1) + "/" + std::to_string(total);
}
