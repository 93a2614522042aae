/*
 * Draws in parallel into one slot per picture, then groups the slots by sheet name and packs those
 * groups in a second parallel pass. The sheets hold pointers into the slots, so the canvases move
 * into the returned map only at the end.
 */
#include "tools/assets/PictureWriter.h"

#include <optional>
#include <vector>

#include "tools/art/PngWriter.h"
#include "tools/assets/Parallel.h"
#include "tools/assets/PlistWriter.h"
#include "tools/assets/SpriteSheet.h"

std::map<std::string, Canvas> PictureWriter::write(const Catalogue& catalogue, const OutputDir& out) {
  const auto& pictures = catalogue.pictures();
  std::vector<std::optional<Canvas>> drawn(pictures.size());
  parallelFor(pictures.size(), [&](std::size_t i) {
    drawn[i] = pictures[i].draw();
    out.write(pictures[i].name, PngWriter::encode(*drawn[i]));
  });

  std::map<std::string, std::vector<std::pair<std::string, const Canvas*>>> sheets;
  // Grouped in one thread, because the map and its vectors grow here.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    if (!pictures[i].sheet.empty()) sheets[pictures[i].sheet].push_back({pictures[i].name, &*drawn[i]});
  }
  std::vector<std::string> names;
  for (const auto& s : sheets) names.push_back(s.first);
  parallelFor(names.size(), [&](std::size_t i) {
    SpriteSheet sheet(names[i] + ".png", sheets.at(names[i]));
    out.write(names[i] + ".png", PngWriter::encode(sheet.texture()));
    out.write(names[i] + ".plist", PlistWriter::write(sheet.plist()));
  });

  std::map<std::string, Canvas> byName;
  // emplace keeps the first drawing when a name repeats.
  for (std::size_t i = 0; i < pictures.size(); ++i) byName.emplace(pictures[i].name, std::move(*drawn[i]));
  return byName;
}
