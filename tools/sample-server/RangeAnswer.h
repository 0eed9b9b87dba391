#pragma once
// How a GET of one resource (its strong `etag`, its `total` length) answers the
// request's Range and If-Range fields, as HTTP says; the whole decision:
//
//   Range                        If-Range              answer
//   absent, another unit, not    (any)                 200, the whole
//   one well-formed byte range
//   one byte range               present, not `etag`   200, the whole (another tag, a
//                                                      weak tag or a date: the client's
//                                                      copy may be another version)
//   one byte range               absent, or `etag`     206 with the part (its last byte
//                                                      cut to the end), or 416 when no
//                                                      byte of it exists: its first at
//                                                      or past the end, or a suffix of 0
//
// Several ranges in one request are answered with the whole, which HTTP allows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RangeAnswer {
  int status = 200;
  std::uint64_t first = 0;   // the first byte sent
  std::uint64_t length = 0;  // the bytes sent: the whole (200), the part (206), none (416)

  static RangeAnswer decide(std::optional<std::string_view> range, std::optional<std::string_view> ifRange,
                            std::string_view etag, std::uint64_t total);

  // The Content-Range field of a 206 or 416 answer of a resource of total bytes.
  std::string contentRange(std::uint64_t total) const;
};
