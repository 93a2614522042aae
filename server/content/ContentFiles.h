#pragma once
// The generated content on disk: tables.json (every table), versions.json and the
// enciphered unit images under cutin/ and FullSizeUnit/.
#include <string>

#include "server/content/ContentTable.h"
#include "server/content/ContentVersions.h"
#include "tools/art/TextPainter.h"

class ContentFiles {
 public:
  static constexpr const char* TABLES = "tables.json";
  static constexpr const char* VERSIONS = "versions.json";

  // "cutin/unit_cut_00012.enc" or "FullSizeUnit/unit_illust_00012.enc".
  static std::string imagePath(bool cutIn, int number);
  // The PNG of a unit's picture, enciphered with (folder type, number).
  static std::string encipheredImage(bool cutIn, int unitId, const ContentTable& units, const TextPainter& text);

  static void writeAll(const std::string& dir, const ContentTables& tables, const Versions& versions);
  static std::string readFile(const std::string& path);  // throws std::runtime_error
  static void writeFile(const std::string& path, const std::string& bytes);
};
