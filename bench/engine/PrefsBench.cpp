/*
 * Times engine::Prefs on one large string, once for a set followed by a get and once for a set
 * followed by a flush. Each benchmark opens its own store in a fresh temporary directory, so the
 * runs share no file, and removes that directory after its loop.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Prefs.h"

// "data" holds every stored table and is rewritten on each poll while
// masters arrive: what a set, a get and a flush of it cost.
namespace {

std::string tempPath() {
  // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-bench-XXXXXX").string();
  return std::string(::mkdtemp(pattern.data())) + "/settings.json";
}

void BM_PrefsSetGetLargeValue(benchmark::State& state) {
  const std::string path = tempPath();
  engine::Prefs prefs(path);
  const std::string value(static_cast<size_t>(state.range(0)), 'd');
  for (auto _ : state) {
    prefs.setString("data", value);
    benchmark::DoNotOptimize(prefs.getString("data"));
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsSetGetLargeValue)->Arg(64 << 10)->Arg(4 << 20);

void BM_PrefsFlushLargeValue(benchmark::State& state) {
  const std::string path = tempPath();
  engine::Prefs prefs(path);
  const std::string value(static_cast<size_t>(state.range(0)), 'd');
  int round = 0;
  for (auto _ : state) {
    prefs.setString("data", value);
    // The string is the same every time; the rising number gives each flush a changed value to
    // write.
    prefs.setInt("round", ++round);
    prefs.flush();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_PrefsFlushLargeValue)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
