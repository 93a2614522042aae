#pragma once
// Small image and sheet files written into a harness directory.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Rect2.h"
#include "engine/gfx/Bitmap.h"
#include "engine/testkit/Harness.h"

namespace assets {

inline std::string png(int w, int h, engine::Rgba colour) {
  std::vector<uint8_t> bytes = engine::Bitmap(w, h, colour).toPng();
  return std::string(bytes.begin(), bytes.end());
}

// A sheet in our plist format; frames as name -> rectangle.
inline std::string sheet(const std::string& texture, const std::vector<std::pair<std::string, engine::Rect2>>& frames) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
      "<key>texture</key><string>" + texture + "</string><key>frames</key><dict>";
  auto integer = [](const char* key, float v) {
    return std::string("<key>") + key + "</key><integer>" + std::to_string(int(v)) + "</integer>";
  };
  for (const auto& [name, r] : frames)
    xml += "<key>" + name + "</key><dict>" + integer("x", r.x) + integer("y", r.y) + integer("w", r.w) +
           integer("h", r.h) + "</dict>";
  return xml + "</dict></dict></plist>\n";
}

// "sheet.plist" over a 64 x 32 "sheet.png": "btn_ok.png" (0, 0, 32, 16) and
// "btn_ok_on.png" (32, 0, 32, 16).
inline void writeButtonSheet(const engine::Harness& h) {
  h.writeFile("sheet.png", png(64, 32, {200, 100, 50, 255}));
  h.writeFile("sheet.plist", sheet("sheet.png", {{"btn_ok.png", {0, 0, 32, 16}}, {"btn_ok_on.png", {32, 0, 32, 16}}}));
}

}  // namespace assets
