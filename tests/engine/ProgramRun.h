#pragma once
// Runs a program of the build through the shell and keeps what it wrote.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

enum class ProgramStream { Out, Err };

// The exit code (-1 when the program did not exit) and what the program wrote
// on the given stream; the other stream is dropped.
inline std::pair<int, std::string> runProgram(const std::string& commandLine, ProgramStream stream) {
  const char* redirect = stream == ProgramStream::Out ? " 2>/dev/null" : " 2>&1 >/dev/null";
  FILE* pipe = popen((commandLine + redirect).c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe)) out += chunk;
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
