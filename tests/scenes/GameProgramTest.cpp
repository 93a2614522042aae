// The quillmar program's command line: its help, its refusals and its exit codes.
#include <gtest/gtest.h>

#include <string>

#include "engine/ProgramRun.h"
#include "engine/platform/AppOptions.h"

namespace {

const std::string PROGRAM = QV_BINARY_DIR "/src/quillmar";

// Starts the built program as a separate process and returns its exit code with the text of the
// one chosen stream.
std::pair<int, std::string> run(const std::string& args, ProgramStream stream) {
  return runProgram(PROGRAM + " " + args, stream);
}

}  // namespace

TEST(GameProgram, HelpPrintsTheUsageAndAnUnknownOptionFailsWithIt) {
  const auto help = run("--help", ProgramStream::Out);
  EXPECT_EQ(help.first, 0);
  EXPECT_EQ(help.second, engine::AppOptions::usage());
  // An unknown option, the same with a value, a missing value and a non-number must all end with
  // code 2.
  for (const char* bad : {"--bogus", "--bogus=1", "--size", "--frames nine"}) {
    const auto refused = run(bad, ProgramStream::Err);
    EXPECT_EQ(refused.first, 2) << bad;
    EXPECT_NE(refused.second.find(engine::AppOptions::usage()), std::string::npos) << bad;
  }
}
