/*
 * Turns the argument list into an AppOptions. parse() walks the arguments once, splits an inline
 * value off at '=' and hands it to a setter found by option name; the setter converts and checks
 * the value and writes it straight into the result. The first failure ends the walk with a
 * message.
 */
#include "engine/platform/AppOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace engine {

namespace {

bool parseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it can't use, so "12px" leaves end on the 'p' and is
  // refused. The empty text needs its own test, because there end already sits on the terminator.
  return !text.empty() && end && *end == '\0';
}

bool parseSize(const std::string& text, Size2& out) {
  size_t x = text.find('x');
  double w = 0, h = 0;
  if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  // Fractions are cut, so "640.9x960" gives 640 by 960.
  out = {float(int(w)), float(int(h))};
  return true;
}

}  // namespace

std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  using Setter = std::function<bool(const std::string&)>;
  // The setters hold o by reference and may store a value before refusing it; that does no harm
  // because a refusal discards o.
  const std::map<std::string, Setter> valued = {
      {"--size", [&](const std::string& v) { return parseSize(v, o.frame); }},
      {"--resources", [&](const std::string& v) { o.resourceDir = v; return !v.empty(); }},
      {"--writable", [&](const std::string& v) { o.writableDir = v; return !v.empty(); }},
      {"--seed", [&](const std::string& v) {
         char* end = nullptr;
         // Read as an integer and not through parseNumber: a double holds whole numbers exactly
         // only up to 2^53, and a seed may use all 64 bits.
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
  for (size_t i = 0; i < args.size(); ++i) {
    // "--size=640x960" gives eq 6, so the name is "--size". Without '=' eq is npos and substr
    // keeps the whole argument.
    const size_t eq = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
    const std::string name = args[i].substr(0, eq);
    if (name == "--headless" || name == "--help") {
      if (eq != std::string::npos) {
        error = name + " takes no value";
        return std::nullopt;
      }
      if (name == "--help") {
        o.help = true;
        return o;
      }
      o.headless = true;
      continue;
    }
    auto it = valued.find(name);
    if (it == valued.end()) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (eq == std::string::npos && i + 1 >= args.size()) {
      error = "missing value for " + name;
      return std::nullopt;
    }
    // The increment consumes the next argument, even one starting with "--", so the loop doesn't
    // read it again as an option.
    const std::string value = eq == std::string::npos ? args[++i] : args[i].substr(eq + 1);
    if (!it->second(value)) {
      error = "bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  return o;
}

const char* AppOptions::usage() {
  return "usage: quillmar [--size WxH] [--headless] [--resources DIR] [--writable DIR] [--seed N]\n"
         "                [--step SECONDS] [--http curl|scripted] [--frames N] [--screenshot FILE] [--help]\n"
         "Each value may follow its option as the next argument or after '=' (--size=640x960).\n";
}

}  // namespace engine
