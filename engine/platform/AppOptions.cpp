#include "engine/platform/AppOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace engine {

namespace {

bool parseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

bool parseSize(const std::string& text, Size2& out) {
  size_t x = text.find('x');
  double w = 0, h = 0;
  if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  out = {float(int(w)), float(int(h))};
  return true;
}

}  // namespace

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> valued = {
      {"--size", [&](const std::string& v) { return parseSize(v, o.frame); }},
      {"--resources", [&](const std::string& v) { o.resourceDir = v; return !v.empty(); }},
      {"--writable", [&](const std::string& v) { o.writableDir = v; return !v.empty(); }},
      {"--seed", [&](const std::string& v) {
         char* end = nullptr;
         unsigned long long n = std::strtoull(v.c_str(), &end, 10);
         o.seed = uint64_t(n);
         return !v.empty() && *end == '\0';
       }},
      {"--step", [&](const std::string& v) { return parseNumber(v, o.step) && o.step > 0 && o.step <= 1; }},
      {"--http", [&](const std::string& v) { o.http = v; return v == "curl" || v == "scripted"; }},
      {"--frames", [&](const std::string& v) {
         double n = 0;
         if (!parseNumber(v, n) || n < 0) return false;
         o.frames = int(n);
         return true;
       }},
      {"--screenshot", [&](const std::string& v) { o.screenshot = v; return !v.empty(); }},
  };
  for (const std::string& arg : args) {
    if (arg == "--headless") {
      o.headless = true;
      continue;
    }
    size_t eq = arg.find('=');
    auto it = valued.find(arg.substr(0, eq));
    if (it == valued.end() || eq == std::string::npos) {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!it->second(arg.substr(eq + 1))) {
      error = "bad value in " + arg;
      return std::nullopt;
    }
  }
  return o;
}

const char* AppOptions::usage() {
  return "options: --size=WxH --headless --resources=DIR --writable=DIR --seed=N --step=SECONDS "
         "--http=curl|scripted --frames=N --screenshot=FILE";
}

}  // namespace engine
