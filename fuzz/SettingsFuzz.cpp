// The settings store's loader: the input is the settings file found at start.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A folder of its own: the load looks through the store's folder for leftovers.
  static const std::string dir = (std::filesystem::temp_directory_path() / "qv-settings-fuzz").string();
  static const bool made = std::filesystem::create_directories(dir) || true;
  static const std::string path = dir + "/settings.json";
  static engine::Prefs& prefs = *new engine::Prefs(dir + "/unused.json");
  (void)made;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  prefs.setPath(path);
  prefs.getString("api_token");
  prefs.getInt("UDataDelete");
  return 0;
}
