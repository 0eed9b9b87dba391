#pragma once
// The 64-bit FNV-1a hash of the bytes added, in order.
#include <cstdint>
#include <string_view>

struct Fnv1a {
  std::uint64_t value = 1469598103934665603ull;

  Fnv1a& add(std::string_view bytes) {
    for (char c : bytes) value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return *this;
  }
};
