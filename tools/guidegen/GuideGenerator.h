#pragma once
// Writes a guide database of `count` invented listings to target (a fresh file,
// moved into place when complete): the sample guide's schema and choice lists,
// then listings of the six categories in turn with their choices, spread over
// every neighbourhood, cuisine, "Open For" choice, type, amenity and feature,
// with a few rows of each awkward kind (no name, a blank name, closed, no
// position, a position that is no number, no choices). The same count always
// gives the same rows. Returns nothing on success, else what failed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

std::optional<std::string> generateGuide(uint32_t count, const std::filesystem::path& target);
