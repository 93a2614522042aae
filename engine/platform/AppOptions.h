#pragma once
// The desktop's command line. Each value follows its option as the next
// argument or after '=' (--size 640x960, --size=640x960).
//
//   --size=WxH         frame size in pixels (640x960)
//   --headless         no window, no sound card: fixed steps, software rendering
//   --resources=DIR    the resource root (default: ../resources beside the executable)
//   --writable=DIR     the writable directory
//   --seed=N           seeds both shared generators
//   --step=SECONDS     the fixed step of headless runs (1/60)
//   --http=curl|scripted
//   --frames=N         stop after N frames (0: run until quit)
//   --screenshot=FILE  write the last frame as PNG
//   --help             print the usage and stop
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Size2.h"

namespace engine {

struct AppOptions {
  Size2 frame{640, 960};
  bool headless = false;
  std::string resourceDir;
  std::string writableDir;
  std::optional<uint64_t> seed;
  double step = 1.0 / 60;
  std::string http = "curl";
  int frames = 0;
  std::string screenshot;
  bool help = false;  // nothing else is read after --help

  // Null with a message in error on an unknown option or a missing or bad value.
  static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string& error);
  static const char* usage();
};

}  // namespace engine
