#pragma once
// Puts the effect fixtures on the search paths for one test.
#include <string>
#include <vector>

#include "engine/platform/Files.h"

class FxSearchPath {
 public:
  FxSearchPath() : saved_(engine::Files::shared().searchPaths()) {
    engine::Files::shared().setSearchPaths({std::string(QV_SOURCE_DIR) + "/tests/engine/fixtures/fx"});
  }
  ~FxSearchPath() { engine::Files::shared().setSearchPaths(saved_); }
  FxSearchPath(const FxSearchPath&) = delete;
  FxSearchPath& operator=(const FxSearchPath&) = delete;

 private:
  std::vector<std::string> saved_;
};
