// quillmar-server: the local game server.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/GameContent.h"
#include "server/GameServer.h"

namespace {

// A signal handler receives only the signal number, so it finds the server through this pointer;
// null means there is nothing to stop.
GameServer* running = nullptr;

void onSignal(int) {
  if (running) running->requestStop();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  // The program name is skipped. Bad arguments exit with 2, a failed start with 1, and help or a
  // normal stop with 0.
  auto options = ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "quillmar-server: %s\n%s", error.c_str(), ServerOptions::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(ServerOptions::usage(), stdout);
    return 0;
  }
  try {
    std::filesystem::path db(options->db);
    // A bare file name such as "game.db" has no parent path, so there is no directory to create.
    if (db.has_parent_path()) std::filesystem::create_directories(db.parent_path());
    GameServer server(*options);
    if (!server.start()) {
      std::fprintf(stderr, "quillmar-server: cannot listen on %s:%d\n", options->host.c_str(), options->port);
      return 1;
    }
    // Before the port is announced: a stop asked for as soon as it is known must find the
    // handlers in place.
    running = &server;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // This shows the port the server reports, while the failure message above shows the one asked
    // for.
    std::fprintf(stderr, "quillmar-server: listening on %s:%d\n", options->host.c_str(), server.port());
    if (server.controlPort() >= 0) std::fprintf(stderr, "quillmar-server: test control on 127.0.0.1:%d\n", server.controlPort());
    server.wait();
    // Cleared before the server is destroyed at the end of the try block, so a later signal finds
    // null.
    running = nullptr;
  } catch (const ContentError& e) {
    std::fprintf(stderr, "quillmar-server: %s\n", e.what());
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::fprintf(stderr, "quillmar-server: %s\n", e.what());
    return 1;
  } catch (const DatabaseError& e) {
    std::fprintf(stderr, "quillmar-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
