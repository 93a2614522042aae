/*
 * Turns comma-separated text into numbers, strictly for what a call sends and loosely for content
 * lists. The strict parsers reject the whole list on one bad item.
 */
#include "server/SerialList.h"

#include <cstdlib>
#include <set>

namespace {

// Keeps empty items: "1,,2" gives three parts and "" gives one, which is how the strict parsers
// come to refuse both.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

}  // namespace

std::optional<long long> SerialList::serial(const std::string& text) {
  // The length limit also keeps the sum below from overflowing.
  if (text.empty() || text.size() > MAX_DIGITS) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<std::vector<long long>> SerialList::serials(const std::string& text) {
  std::vector<long long> out;
  std::set<long long> seen;
  for (const auto& item : split(text, ',')) {
    auto s = serial(item);
    // Compares numbers, not text, so "7,07" is a repeat.
    if (!s || !seen.insert(*s).second) return std::nullopt;
    out.push_back(*s);
  }
  return out;
}

std::optional<std::vector<std::pair<long long, long long>>> SerialList::withBits(const std::string& text) {
  std::vector<std::pair<long long, long long>> out;
  std::set<long long> seen;
  for (const auto& item : split(text, ',')) {
    auto parts = split(item, '|');
    if (parts.size() != 2) return std::nullopt;
    auto s = serial(parts[0]);
    auto bits = serial(parts[1]);
    // Bits run from 0 to 3: "5|3,7|0" is valid, "5|4" is not.
    if (!s || !bits || *bits > 3 || !seen.insert(*s).second) return std::nullopt;
    out.emplace_back(*s, *bits);
  }
  return out;
}

std::vector<long long> SerialList::contentIds(const std::string& text) {
  std::vector<long long> out;
  // Without this, split would return one empty item and the list would hold an id 0.
  if (text.empty()) return out;
  for (const auto& item : split(text, ',')) out.push_back(std::atoll(item.c_str()));
  return out;
}
