/*
 * Renders generated content to disk. writeAll splits the unit pictures among worker threads, each
 * drawing, enciphering and writing its own files, and waits for them to finish. Only if none
 * failed does it write the versions and then the tables, so a failed drawing run leaves the
 * earlier JSON files in place.
 */
#include "server/content/ContentFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "api/codec/Cipher.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"
#include "tools/art/PngWriter.h"
#include "tools/art/UnitPicture.h"

namespace fs = std::filesystem;

std::string ContentFiles::imagePath(bool cutIn, int number) {
  // The longer pattern needs 13 + 12 + 4 characters plus at most 11 for an int, 40 in all, so 48
  // bytes are enough.
  char name[48];
  std::snprintf(name, sizeof name, cutIn ? "cutin/unit_cut_%05d.enc" : "FullSizeUnit/unit_illust_%05d.enc", number);
  return name;
}

std::string ContentFiles::encipheredImage(bool cutIn, int unitId, const ContentTable& units, const TextPainter& text) {
  const ContentRow& unit = units.at(std::to_string(unitId));
  Canvas picture = UnitPicture::draw(cutIn ? UnitPicture::Kind::CutIn : UnitPicture::Kind::FullSize, unitId,
                                     std::atoi(unit.at("color_id").c_str()), unit.at("name"), &text);
  std::string bytes = PngWriter::encode(picture);
  // Enciphers in place. The folder word and number go into the key, so they must agree with the
  // path from imagePath.
  Cipher::crypt(bytes, *CipherKey::forImage(cutIn ? "cutin" : "FullSizeUnit", unitId));
  return bytes;
}

std::string ContentFiles::readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void ContentFiles::writeFile(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  // Write beside and rename, so a reader never sees half a file.
  std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
  }
  // The inner block has closed the stream by now, so its buffer is flushed before the file takes
  // its final name.
  fs::rename(tmp, path);
}

void ContentFiles::writeAll(const std::string& dir, const ContentTables& tables, const Versions& versions) {
  const ContentTable& units = tables.at("master_units");
  // The pictures are independent: draw them on every core, each worker with its own fonts.
  unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  // One slot per worker, so no lock is needed. An exception that escaped a thread would end the
  // process, so its text is kept here and thrown again after the joins.
  std::vector<std::string> failures(workers);
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&, w] {
      try {
        TextPainter full(TextPainter::defaultFontPath(), 48), cut(TextPainter::defaultFontPath(), 40);
        // Workers step through the numbers in strides: with 8 of them, the first draws 1, 9, 17
        // and the second 2, 10, 18.
        for (int n = 1 + static_cast<int>(w); n <= content_names::IMAGE_COUNT; n += static_cast<int>(workers)) {
          writeFile(dir + "/" + imagePath(true, n), encipheredImage(true, n, units, cut));
          writeFile(dir + "/" + imagePath(false, n), encipheredImage(false, n, units, full));
        }
      } catch (const std::exception& e) {
        failures[w] = e.what();
      }
    });
  }
  for (auto& t : pool) t.join();
  for (const auto& f : failures) {
    if (!f.empty()) throw std::runtime_error(f);
  }
  writeFile(dir + "/" + VERSIONS, ContentVersions::toJson(versions));
  writeFile(dir + "/" + TABLES, ContentJson::tables(tables));
}
