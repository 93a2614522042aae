#pragma once
// The server's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 3000;        // 0 picks a free port
  int controlPort = -1;   // the test-control interface; off unless given (0 picks a free port)
  std::string db;         // default: the user's data directory (defaultDatabase)
  std::string content = QV_DEFAULT_CONTENT_DIR;
  std::uint64_t seed = 1;
  long long clockOffset = 0;
  bool quiet = false;
  bool help = false;      // --help: print the usage and stop, nothing else is read

  // nullopt (with the reason in error) for a malformed command line: an unknown
  // option, a missing or bad value. Values follow their option as the next
  // argument or after '='.
  static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
  static const char* usage();
  // $XDG_DATA_HOME (else ~/.local/share) + "/quillmar-of-varnel/server.sqlite".
  static std::string defaultDatabase();
};
