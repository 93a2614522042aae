// The data tests keep the settings store and the writable directory in a temporary folder.
#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

namespace {

class DataTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    engine::Files::shared().setWritableDir(dir_.path());
    engine::Prefs::shared().setPath(dir_.path() + "settings.json");
  }

 private:
  TempDir dir_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DataTestEnvironment);

}  // namespace
