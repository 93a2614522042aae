/*
 * Finds cipher numbers by linear search in the constant tables. A call path needs two hits, one
 * for its group and one for the whole path, while an image takes its type from the folder and its
 * file number from the caller.
 */
#include "api/codec/CipherKey.h"

#include "api/codec/CipherConstants.h"

namespace {

template <std::size_t N>
std::optional<int> find(const cipher_constants::Entry (&entries)[N], std::string_view name) {
  // The first entry with the name wins.
  for (const auto& e : entries) {
    if (name == e.name) return e.number;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> CipherKey::groupType(std::string_view group) {
  return find(cipher_constants::GROUP_TYPES, group);
}

std::optional<CipherPair> CipherKey::forPath(std::string_view path) {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  // For "quest/startBattle" the group is "quest"; CALL_FILES is searched with the full path.
  auto type = groupType(path.substr(0, slash));
  auto file = find(cipher_constants::CALL_FILES, path);
  if (!type || !file) return std::nullopt;
  return CipherPair{*type, *file};
}

std::optional<CipherPair> CipherKey::forImage(std::string_view folder, int number) {
  auto type = find(cipher_constants::IMAGE_FOLDER_TYPES, folder);
  if (!type) return std::nullopt;
  // The number is not checked against a range.
  return CipherPair{*type, number};
}

CipherPair CipherKey::forToken() { return {cipher_constants::TOKEN_TYPE, cipher_constants::TOKEN_FILE}; }

std::uint32_t CipherKey::multiplier() { return cipher_constants::MULTIPLIER; }
