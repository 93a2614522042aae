// The title's data setting reads ten masters from the one "data" text on its
// worker, and every stored answer rewrites that text whole.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "engine/platform/Prefs.h"

namespace {

// A master of rows 1..count, each with every field of the call as a short text.
std::string master(const std::string& apiName, int count) {
  const ApiCallInfo* info = ApiCallTable::byName(apiName);
  TableRows rows;
  for (int id = 1; id <= count; ++id) {
    for (const auto& field : info->fields) rows[std::to_string(id)][field] = field + std::to_string(id);
  }
  return LocalTables::encode(LocalTables::rowsJson(rows), info->pair);
}

void fillStore() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  auto dir = std::filesystem::temp_directory_path() / "qv-api-bench";
  std::filesystem::create_directories(dir);
  engine::Prefs::shared().setPath((dir / "settings.json").string());
  engine::Prefs::shared().clear();
  for (const char* name : {"getQuestMaster", "getStageMaster", "getBattleMaster", "getSkillMaster",
                           "getUserRankMaster", "getLotteryMaster", "getHelpMaster", "getAiMaster", "getNpcUnits",
                           "getEventMaster", "getShopMaster", "getDuelRankMaster"}) {
    Api2::setMaster(ApiCallTable::byName(name)->table, master(name, 150));
  }
  Api2::setMaster("master_units", master("getUnitMaster", 136));
}

void BM_ReadUnitMaster(benchmark::State& state) {
  fillStore();
  for (auto _ : state) benchmark::DoNotOptimize(Api2::readUnitMaster());
  state.SetLabel(std::to_string(engine::Prefs::shared().getString(LocalTables::DATA_KEY).size() / 1024) +
                 " KiB of data");
}
BENCHMARK(BM_ReadUnitMaster)->Unit(benchmark::kMillisecond);

void BM_StoreOneMaster(benchmark::State& state) {
  fillStore();
  std::string help = master("getHelpMaster", 150);
  for (auto _ : state) Api2::setMaster("master_help", help);
}
BENCHMARK(BM_StoreOneMaster)->Unit(benchmark::kMillisecond);

}  // namespace
