// The settings store's loader: the input is the settings file found at start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = (std::filesystem::temp_directory_path() / "qv-settings-fuzz.json").string();
  static engine::Prefs& prefs = *new engine::Prefs(path + ".unused");
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  prefs.setPath(path);
  prefs.getString("api_token");
  prefs.getInt("UDataDelete");
  return 0;
}
