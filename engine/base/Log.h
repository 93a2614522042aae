#pragma once
// The debug log: printf-style lines to stderr and to every active LogCapture.
// Never log a token or a deciphered body.
#include <cstdarg>
#include <string>

#define QV_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

namespace engine {

void log(const char* fmt, ...) QV_PRINTF(1, 2);
// A line prefixed with its tag, "tag: ...".
void logTag(const char* tag, const char* fmt, ...) QV_PRINTF(2, 3);
std::string strf(const char* fmt, ...) QV_PRINTF(1, 2);
std::string vstrf(const char* fmt, va_list args);

// Writes one finished line; used by log and logTag.
void logLine(const std::string& line);

}  // namespace engine
