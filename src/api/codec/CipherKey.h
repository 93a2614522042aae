#pragma once
// Lookups into the build's cipher key: the pair of a call path, of an image, of the token.
#include <cstdint>
#include <optional>
#include <string_view>

struct CipherPair {
  int type = 0;
  int file = 0;
  bool operator==(const CipherPair& other) const { return type == other.type && file == other.file; }
};

class CipherKey {
 public:
  // "quest/startBattle" -> (type of "quest", file of the call); nullopt for unknown paths.
  static std::optional<CipherPair> forPath(std::string_view path);
  static std::optional<int> groupType(std::string_view group);
  // Folder "cutin" or "FullSizeUnit" with the image number as the file number.
  static std::optional<CipherPair> forImage(std::string_view folder, int number);
  static CipherPair forToken();
  static std::uint32_t multiplier();
};
