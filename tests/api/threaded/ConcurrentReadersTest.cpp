// Readers run on the title's data-setting worker while the main thread stores
// masters that arrive late.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "engine/TempDir.h"
#include "engine/platform/Prefs.h"

TEST(ConcurrentReaders, SeeTheOldOrTheNewTableWhileMastersAreStored) {
  TempDir dir;
  engine::Prefs::shared().setPath(dir.path() + "settings.json");
  // The table is enciphered with the pair of the getUnitMaster call, the one its reader belongs
  // to.
  auto units = [](int n) {
    std::string json = "{";
    for (int i = 1; i <= n; ++i) json += (i > 1 ? "," : "") + ("\"" + std::to_string(i) + "\":{\"name\":\"u\"}");
    return LocalTables::encode(json + "}", ApiCallTable::byName("getUnitMaster")->pair);
  };
  // Storing 10 rows before a reader starts means each read must find 10 or 20; another count is a
  // table caught halfway.
  Api2::setMaster("master_units", units(10));
  std::atomic<bool> stop{false};
  std::atomic<int> badReads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        auto rows = Api2::readUnitMaster();
        if (rows.size() != 10 && rows.size() != 20) ++badReads;
        Api2::readHelpMaster();
      }
    });
  }
  for (int i = 0; i < 200; ++i) {
    Api2::setMaster("master_units", units(i % 2 ? 20 : 10));
    Api2::setMaster("master_help", LocalTables::encode(R"({"1":{"title":"h"}})", ApiCallTable::byName("getHelpMaster")->pair));
  }
  stop = true;
  // The readers loop until stop is set and hold the locals by reference, so they must be joined
  // before the test returns.
  for (auto& r : readers) r.join();
  EXPECT_EQ(badReads, 0);
}
