// The quillmar-server program itself: its exit codes and a run on the build's content.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProtocolClient.h"
#include "ServerFixture.h"
#include "engine/ProgramRun.h"
#include "server/ServerOptions.h"

namespace {

const std::string PROGRAM = QV_BINARY_DIR "/server/quillmar-server";

int exitCode(const std::string& args) {
  // std::system answers a wait status, not the exit code, so it has to be unpacked; -1 marks a
  // shell that did not exit normally.
  int status = std::system((PROGRAM + " " + args + " 2>/dev/null").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::pair<int, std::string> run(const std::string& args, ProgramStream stream) {
  return runProgram(PROGRAM + " " + args, stream);
}

}  // namespace

TEST(ServerProgram, HelpPrintsTheUsageAndAnUnknownOptionAlsoFails) {
  const auto help = run("--help", ProgramStream::Out);
  EXPECT_EQ(help.first, 0);
  EXPECT_EQ(help.second, ServerOptions::usage());
  // Covers an unknown name with and without a value, and a known flag that is given a value it
  // doesn't take.
  for (const char* bad : {"--frobnicate", "--frobnicate=1", "--help=yes"}) {
    const auto refused = run(bad, ProgramStream::Err);
    EXPECT_EQ(refused.first, 2) << bad;
    EXPECT_NE(refused.second.find(ServerOptions::usage()), std::string::npos) << bad;
  }
}

TEST(ServerProgram, ExitCodesTellUsageAndContentErrors) {
  EXPECT_EQ(exitCode("--port"), 2);
  EXPECT_EQ(exitCode("--db x --port nine"), 2);
  EXPECT_EQ(exitCode("--db=x --port=nine"), 2);
  std::string dir = ServerFixture::tempDir();
  // A well-formed command whose content directory does not exist gives 1, apart from the 2 for a
  // missing or non-numeric value above.
  EXPECT_EQ(exitCode("--db " + dir + "/s.sqlite --port 0 --content " + dir + "/none"), 1);
}

TEST(ServerProgram, StartsOnTheGeneratedContentAndStopsOnSigterm) {
  // Everything the child needs is made before the fork: it may only exec.
  const std::string db = ServerFixture::tempDir() + "/nested/server.sqlite";
  const std::string dbOption = "--db=" + db;  // both spellings of a value
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    // execl returns only on failure. _exit then leaves without running the exit handlers or
    // flushing the stdio buffers copied from the test process.
    execl(PROGRAM.c_str(), PROGRAM.c_str(), dbOption.c_str(), "--port", "0", "--quiet", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's write end still open, fgets would never see the end of the stream if the
  // child died before printing.
  close(out[1]);
  FILE* log = fdopen(out[0], "r");
  char line[256] = {0};
  int port = 0;
  // The first line names the port; a failed start ends the stream instead.
  if (std::fgets(line, sizeof line, log)) std::sscanf(line, "quillmar-server: listening on 127.0.0.1:%d", &port);
  ASSERT_GT(port, 0) << line;
  ProtocolClient c(port, 1);
  EXPECT_EQ(c.post("user/getMasterVersion", {{"token", ""}}).status, 200);
  EXPECT_EQ(c.get("FullSizeUnit/unit_illust_00135.enc").status, 200);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  // The read end stays open until the child is reaped, so a message written during shutdown can't
  // raise SIGPIPE in it.
  fclose(log);
  // A process killed by the signal itself fails WIFEXITED, so this needs the server to catch
  // SIGTERM and exit with 0.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
