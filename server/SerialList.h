#pragma once
// Strict parsing of the serial lists of the unit calls: "s1,s2" or, for setProtect,
// "s1|bits,s2|bits". Decimal digits only, no empty items, no repeats.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SerialList {
 public:
  // A number in a call has at most nine digits, so it fits a 32-bit int as well.
  static constexpr std::size_t MAX_DIGITS = 9;
  static constexpr long long LARGEST = 999'999'999;

  static std::optional<long long> serial(const std::string& text);
  static std::optional<std::vector<long long>> serials(const std::string& text);
  static std::optional<std::vector<std::pair<long long, long long>>> withBits(const std::string& text);
  // Unit lists of the content ("2,13,13"), checked at load; "" is no ids.
  static std::vector<long long> contentIds(const std::string& text);
};
