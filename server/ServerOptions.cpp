#include "server/ServerOptions.h"

#include <cstdlib>

namespace {

bool number(const std::string& text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

std::string ServerOptions::defaultDatabase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string dir = data && *data ? data : home && *home ? std::string(home) + "/.local/share" : "";
  return dir.empty() ? "" : dir + "/quillmar-of-varnel/server.sqlite";
}

const char* ServerOptions::usage() {
  return "usage: quillmar-server [--db FILE] [--host 127.0.0.1] [--port 3000] [--control-port N]\n"
         "                       [--content DIR] [--seed N] [--clock-offset SECONDS] [--quiet]\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "missing value for " + a;
      return std::nullopt;
    }
    const std::string& v = args[++i];
    long long n = 0;
    if (a == "--host") {
      o.host = v;
    } else if (a == "--db") {
      o.db = v;
    } else if (a == "--content") {
      o.content = v;
    } else if (a == "--port" && number(v, 0, 65535, n)) {
      o.port = static_cast<int>(n);
    } else if (a == "--control-port" && number(v, 0, 65535, n)) {
      o.controlPort = static_cast<int>(n);
    } else if (a == "--seed" && number(v, 0, INT64_MAX, n)) {
      o.seed = static_cast<std::uint64_t>(n);
    } else if (a == "--clock-offset" && number(v, -1000000000000LL, 1000000000000LL, n)) {
      o.clockOffset = n;
    } else {
      error = "bad argument " + a + " " + v;
      return std::nullopt;
    }
  }
  if (o.db.empty()) o.db = defaultDatabase();
  if (o.db.empty()) {
    error = "--db is required when neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  return o;
}
