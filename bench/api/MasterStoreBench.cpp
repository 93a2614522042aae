// The thirteen masters of the local server's content, every table's rows repeated (ids
// kept gap-free) until the store reaches 1, 4 or 8 MiB: storing them all and reading the
// title's data setting's ten tables, beside a plain parse of the same JSON in the same run.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <unistd.h>

#include <filesystem>

#include "api/Api2.h"
#include "api/LocalTables.h"
#include "data/DataSetting.h"
#include "engine/platform/Prefs.h"
#include "server/content/ContentGenerator.h"
#include "server/content/ContentJson.h"
#include "server/content/ContentNames.h"

namespace {

struct Master {
  std::string table;
  std::string json;    // the answer as the server sends it, before the cipher
  std::string stored;  // enciphered, Base64: what the store keeps
};

ContentTable repeated(const ContentTable& table, int copies) {
  long long top = 0;
  for (const auto& [id, row] : table) top = std::max(top, std::atoll(id.c_str()));
  ContentTable out;
  for (int copy = 0; copy < copies; ++copy) {
    for (const auto& [id, row] : table) out[std::to_string(std::atoll(id.c_str()) + copy * top)] = row;
  }
  return out;
}

std::vector<Master> mastersOf(const ContentTables& tables, int copies) {
  std::vector<Master> out;
  for (const auto& m : content_names::masters()) {
    Master master{m.table, ContentJson::table(repeated(tables.at(m.table), copies)), ""};
    master.stored = LocalTables::encode(master.json, *CipherKey::forPath(m.path));
    out.push_back(std::move(master));
  }
  return out;
}

std::size_t storedSize(const std::vector<Master>& masters) {
  std::size_t size = 0;
  for (const auto& m : masters) size += m.stored.size() + m.table.size() + 6;
  return size;
}

// The masters whose store is closest above the given size.
const std::vector<Master>& mastersOfSize(std::size_t mebibytes) {
  static std::map<std::size_t, std::vector<Master>> cache;
  auto& masters = cache[mebibytes];
  if (!masters.empty()) return masters;
  static const ContentTables tables = ContentGenerator::generate();
  std::size_t base = storedSize(mastersOf(tables, 1));
  int copies = static_cast<int>((mebibytes << 20) / base) + 1;
  masters = mastersOf(tables, copies);
  return masters;
}

void useTemporaryStore() {
  static bool done = false;
  if (done) return;
  done = true;
  auto dir = std::filesystem::temp_directory_path() / ("qv-master-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Prefs::shared().setPath((dir / "settings.json").string());
}

void storeAll(const std::vector<Master>& masters) {
  for (const auto& m : masters) Api2::setMaster(m.table, m.stored);
}

void label(benchmark::State& state, const std::vector<Master>& masters) {
  state.SetLabel(std::to_string(storedSize(masters) / 1024) + " KiB stored");
}

// The ten tables the title's data setting reads, through their readers.
void readDataSettingTables() {
  for (auto read : {&Api2::readUnitMaster, &Api2::readSkillMaster, &Api2::readQuestMaster, &Api2::readStageMaster,
                    &Api2::readBattleMaster, &Api2::readHelpMaster, &Api2::readUserRankMaster, &Api2::readAiMaster,
                    &Api2::readNpcUnits, &Api2::readLotteryMaster}) {
    benchmark::DoNotOptimize(read());
  }
}

void BM_StoreAndReadAllMasters(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(state.range(0));
  for (auto _ : state) {
    engine::Prefs::shared().clear();
    storeAll(masters);
    readDataSettingTables();
  }
  label(state, masters);
}
BENCHMARK(BM_StoreAndReadAllMasters)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The same with the game's data filled from the rows, as the title's data setting does.
void BM_StoreAndSetAllMasters(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(state.range(0));
  for (auto _ : state) {
    engine::Prefs::shared().clear();
    storeAll(masters);
    DataSetting::setMasters();
  }
  label(state, masters);
}
BENCHMARK(BM_StoreAndSetAllMasters)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_RawParseAllMasters(benchmark::State& state) {
  const auto& masters = mastersOfSize(state.range(0));
  for (auto _ : state) {
    for (const auto& m : masters) {
      rapidjson::Document doc;
      doc.Parse(m.json.data(), m.json.size());
      benchmark::DoNotOptimize(doc.IsObject());
    }
  }
  label(state, masters);
}
BENCHMARK(BM_RawParseAllMasters)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// The help master as the local server sends it, about 2 KiB.
const Master& smallHelp() {
  for (const auto& m : mastersOfSize(0)) {
    if (m.table == "master_help") return m;
  }
  return mastersOfSize(0).front();
}

// One master of about 2 KiB stored into a store of the given size.
void BM_StoreOneMasterInto(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(state.range(0));
  engine::Prefs::shared().clear();
  storeAll(masters);
  const Master& help = smallHelp();
  for (auto _ : state) Api2::setMaster(help.table, help.stored);
  state.SetLabel(std::to_string(help.stored.size()) + " bytes into " + std::to_string(storedSize(masters) / 1024) +
                 " KiB");
}
BENCHMARK(BM_StoreOneMasterInto)->Arg(0)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The unit master alone read from a store of the given size.
void BM_ReadUnitMasterFrom(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(state.range(0));
  engine::Prefs::shared().clear();
  storeAll(masters);
  for (auto _ : state) benchmark::DoNotOptimize(Api2::readUnitMaster());
  label(state, masters);
}
BENCHMARK(BM_ReadUnitMasterFrom)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A write of the settings file holding a store of the given size. It runs on the store's
// background writer; the main thread only waits for the copy of the key map under its lock.
void BM_FlushStoreOf(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(state.range(0));
  engine::Prefs::shared().clear();
  storeAll(masters);
  int round = 0;
  for (auto _ : state) {
    engine::Prefs::shared().setInt("round", ++round);
    engine::Prefs::shared().flush();
  }
  label(state, masters);
}
BENCHMARK(BM_FlushStoreOf)->Arg(8)->Unit(benchmark::kMillisecond);

// A store on the main thread while another thread writes the settings file of an 8 MiB
// store without pause: what a frame pays for the background writer.
void BM_StoreOneMasterWhileWriting(benchmark::State& state) {
  useTemporaryStore();
  const auto& masters = mastersOfSize(8);
  engine::Prefs::shared().clear();
  storeAll(masters);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int round = 0; !stop; ++round) {
      engine::Prefs::shared().setInt("round", round);
      engine::Prefs::shared().flush();
    }
  });
  const Master& help = smallHelp();
  for (auto _ : state) Api2::setMaster(help.table, help.stored);
  stop = true;
  writer.join();
  state.SetLabel(std::to_string(help.stored.size()) + " bytes into " + std::to_string(storedSize(masters) / 1024) +
                 " KiB");
}
BENCHMARK(BM_StoreOneMasterWhileWriting)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
