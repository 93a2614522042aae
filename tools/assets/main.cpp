// quillmar-assets: draws every picture, sprite sheet, sound, particle file and armature the
// game loads by name into the resource root. Same sources, same bytes.
#include <chrono>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/content/ContentGenerator.h"
#include "server/content/ContentNames.h"
#include "tools/assets/Catalogue.h"
#include "tools/assets/ContactSheet.h"
#include "tools/assets/DuelArt.h"
#include "tools/assets/IconArt.h"
#include "tools/assets/Lettering.h"
#include "tools/assets/ParticleArt.h"
#include "tools/assets/PictureWriter.h"
#include "tools/assets/RigArt.h"
#include "tools/assets/ScreenArt.h"
#include "tools/assets/SoundArt.h"
#include "tools/assets/UiArt.h"
#include "tools/assets/UnitArt.h"

namespace {

// Returns 2 for a bad command line, which sets it apart from the 1 that main() returns when the
// work fails.
int usage() {
  std::fprintf(stderr, "usage: quillmar-assets --out DIR [--contact DIR]\n");
  return 2;
}

// unitColors is indexed by unit id, with 0 for the blank unit and for ids that have no row.
struct Content {
  std::vector<int> unitColors;
  std::vector<std::string> backgrounds;
};

// Unit colours and battle backgrounds come from the same content the server serves.
Content readContent() {
  ContentTables tables = ContentGenerator::generate();
  Content content;
  // Filling with zeros first gives each id a slot, so rows may come in any order or be absent. Ids
  // outside 1 to UNIT_COUNT - 1 are ignored.
  content.unitColors.assign(content_names::UNIT_COUNT, 0);
  for (const auto& [id, row] : tables.at("master_units")) {
    int n = std::stoi(id);
    if (n > 0 && n < content_names::UNIT_COUNT) content.unitColors[n] = std::stoi(row.at("color_id"));
  }
  // Battles can share an image. The set keeps one of each and sorts them, so the list does not
  // depend on the order of the rows.
  std::set<std::string> images;
  for (const auto& [id, row] : tables.at("master_battles")) images.insert(row.at("image"));
  content.backgrounds.assign(images.begin(), images.end());
  return content;
}

Catalogue pictures(const Content& content) {
  Catalogue c;
  IconArt::add(c);
  UnitArt::add(c, content.unitColors);
  UiArt::add(c);
  ScreenArt::add(c);
  DuelArt::add(c, content.backgrounds);
  ParticleArt::addTextures(c);
  RigArt::addPictures(c);
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, contact;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option in last place has no value and falls through to usage().
    bool hasValue = i + 1 < argc;
    if (a == "--out" && hasValue) out = argv[++i];
    else if (a == "--contact" && hasValue) contact = argv[++i];
    else return usage();
  }
  if (out.empty()) return usage();
  try {
    auto start = std::chrono::steady_clock::now();
    // Comes before any drawing, because captions are part of many pictures.
    Lettering::requireFonts();
    Catalogue catalogue = pictures(readContent());
    // The drawn pictures are kept so that the contact sheet can use them without drawing again.
    auto drawn = PictureWriter::write(catalogue, OutputDir(out));
    SoundArt::write(OutputDir(out));
    ParticleArt::write(OutputDir(out));
    RigArt::write(OutputDir(out));
    if (!contact.empty()) ContactSheet::write(drawn, OutputDir(contact));
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assets: %zu pictures, the sounds, particles and armatures in %.2f s\n", catalogue.pictures().size(), seconds);
  } catch (const std::exception& e) {
    // Errors from any step end up here, including a number in the content that std::stoi cannot
    // read.
    std::fprintf(stderr, "assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
