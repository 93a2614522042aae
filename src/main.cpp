// The desktop start hook: reads the command line, writes its log line,
// creates the application delegate and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/App.h"
#include "scenes/AppDelegate.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = engine::AppOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "quillmar: %s\n%s", error.c_str(), engine::AppOptions::usage());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::AppOptions::usage(), stdout);
    return 0;
  }
  engine::logTag("main", "start: frame %dx%d%s", int(options->frame.w), int(options->frame.h),
                 options->headless ? ", headless" : "");
  engine::App& app = engine::App::shared();
  app.configure(*options);
  AppDelegate delegate;
  return app.run(delegate);
}
