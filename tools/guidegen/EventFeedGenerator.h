#pragma once
// Writes an events feed of `count` invented events to target: a JSON array in
// the feed's shape (id, start, categoryID, headline, subtitle, link, body,
// locationID), with ids and category ids as numbers or numeric texts, starts
// in several date forms across 2026 and 2027, some undated or unreadable, and
// some events tied to listings 1 to 600 by their locationID. The same count
// always gives the same feed. Returns nothing on success, else what failed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

std::optional<std::string> generateEventFeed(uint32_t count, const std::filesystem::path& target);
