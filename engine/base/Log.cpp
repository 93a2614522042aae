/*
 * Formats printf-style text into strings and writes finished lines. The variadic functions pass
 * their arguments to vstrf, and log and logTag hand the result to logLine, which feeds the
 * captures before stderr.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <vector>

#include "engine/base/LogCapture.h"

namespace engine {

std::string vstrf(const char* fmt, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so it runs on a copy and args stays fresh for the second
  // pass.
  va_copy(copy, args);
  const int size = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (size <= 0) return {};
  // One extra byte holds the terminator: "abc" measures 3, gets 4 and is cut back to 3.
  std::string out(static_cast<size_t>(size) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(size));
  return out;
}

std::string strf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string out = vstrf(fmt, args);
  va_end(args);
  return out;
}

void logLine(const std::string& line) {
  LogCapture::deliver(line);
  std::fprintf(stderr, "%s\n", line.c_str());
}

void log(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string line = vstrf(fmt, args);
  va_end(args);
  logLine(line);
}

void logTag(const char* tag, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string line = std::string(tag) + ": " + vstrf(fmt, args);
  va_end(args);
  logLine(line);
}

}  // namespace engine
