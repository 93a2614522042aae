/*
 * Turns the command line into a ServerOptions value. Parsing starts from the defaults, looks each
 * option up in a table of setters and stops at the first error with a reason. Only after all
 * arguments are read is a missing database path filled in from the environment.
 */
#include "server/ServerOptions.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Base 0 accepts other notations: "0x10" is 16 and "010" is 8. The whole text must be used up, so
// "80a" fails, and both bounds are allowed.
bool number(const std::string& text, long long lo, long long hi, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0' && out >= lo && out <= hi;
}

}  // namespace

std::string ServerOptions::defaultDatabase() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset. An empty result tells parse that there is no
  // default.
  std::string dir = data && *data ? data : home && *home ? std::string(home) + "/.local/share" : "";
  return dir.empty() ? "" : dir + "/quillmar-of-varnel/server.sqlite";
}

const char* ServerOptions::usage() {
  return "usage: quillmar-server [--db FILE] [--host 127.0.0.1] [--port 3000] [--control-port N]\n"
         "                       [--content DIR] [--seed N] [--clock-offset SECONDS] [--quiet] [--help]\n"
         "Each value may follow its option as the next argument or after '=' (--port=3000).\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
  ServerOptions o;
  using Setter = std::function<bool(const std::string&)>;
  // Wraps a store in a range check, so the option is written only when the number is valid.
  auto inRange = [](long long lo, long long hi, auto store) {
    return Setter([lo, hi, store](const std::string& v) {
      long long n = 0;
      if (!number(v, lo, hi, n)) return false;
      store(n);
      return true;
    });
  };
  // The setters write into o by reference, so this table must not outlive the parse call.
  const std::map<std::string, Setter> valued = {
      {"--host", [&](const std::string& v) { o.host = v; return true; }},
      {"--db", [&](const std::string& v) { o.db = v; return true; }},
      {"--content", [&](const std::string& v) { o.content = v; return true; }},
      {"--port", inRange(0, 65535, [&](long long n) { o.port = static_cast<int>(n); })},
      {"--control-port", inRange(0, 65535, [&](long long n) { o.controlPort = static_cast<int>(n); })},
      {"--seed", inRange(0, INT64_MAX, [&](long long n) { o.seed = static_cast<std::uint64_t>(n); })},
      {"--clock-offset", inRange(-1000000000000LL, 1000000000000LL, [&](long long n) { o.clockOffset = n; })},
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    // Cuts at the first '=' only, so "--db=a=b" sets the path "a=b".
    const std::size_t eq = args[i].rfind("--", 0) == 0 ? args[i].find('=') : std::string::npos;
    const std::string name = args[i].substr(0, eq);
    if (name == "--help" || name == "--quiet") {
      if (eq != std::string::npos) {
        error = name + " takes no value";
        return std::nullopt;
      }
      if (name == "--help") {
        o.help = true;
        // Returns before the database check, so help works even with neither HOME nor
        // XDG_DATA_HOME set.
        return o;
      }
      o.quiet = true;
      continue;
    }
    auto setter = valued.find(name);
    if (setter == valued.end()) {
      error = "unknown option " + name;
      return std::nullopt;
    }
    if (eq == std::string::npos && i + 1 >= args.size()) {
      error = "missing value for " + name;
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, even when it starts with
    // "--".
    const std::string value = eq == std::string::npos ? args[++i] : args[i].substr(eq + 1);
    if (!setter->second(value)) {
      error = "bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  // An explicit empty "--db=" ends up here too and gets the default.
  if (o.db.empty()) o.db = defaultDatabase();
  if (o.db.empty()) {
    error = "--db is required when neither XDG_DATA_HOME nor HOME is set";
    return std::nullopt;
  }
  return o;
}
