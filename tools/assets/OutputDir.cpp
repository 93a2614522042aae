/*
 * Writes a whole file below the root, replacing any earlier one.
 */
#include "tools/assets/OutputDir.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

void OutputDir::write(const std::string& name, const std::string& bytes) const {
  std::filesystem::path path = std::filesystem::path(root_) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The stream remembers a failed open, so that ends here too.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}
