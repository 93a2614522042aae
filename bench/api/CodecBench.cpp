// The codec both ways (cipher then Base64, Base64 then cipher, as CipherText does them) and each half alone, beside
// memcpy of the same bytes in the same run. Throughput counts the plain bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/CipherText.h"

namespace {

constexpr CipherPair PAIR{3, 1};

std::string randomBytes(std::size_t size) {
  std::mt19937_64 random(size);
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(random());
  return out;
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(1 << 10)->Arg(64 << 10)->Arg(8 << 20); }

// Both buffers on cache-line boundaries: copies between misaligned heap blocks of some
// sizes run ten times slower on some processors, which would flatter the codec.
void BM_Memcpy(benchmark::State& state) {
  const std::string from = randomBytes(state.range(0));
  std::vector<char> buffers(2 * from.size() + 256);
  char* source = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(buffers.data()) + 63) & ~std::uintptr_t(63));
  char* target = source + from.size() + 64;
  std::memcpy(source, from.data(), from.size());
  for (auto _ : state) {
    std::memcpy(target, source, from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Memcpy)->Apply(sizes);

void BM_Encode(benchmark::State& state) {
  const std::string plain = randomBytes(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CipherText::encode(plain, PAIR));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Encode)->Apply(sizes);

void BM_Decode(benchmark::State& state) {
  std::string enciphered = randomBytes(state.range(0));
  Cipher::crypt(enciphered, PAIR);
  const std::string stored = base64_encode(enciphered);
  for (auto _ : state) benchmark::DoNotOptimize(CipherText::decode(stored, PAIR));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Decode)->Apply(sizes);

void BM_Crypt(benchmark::State& state) {
  std::string text = randomBytes(state.range(0));
  for (auto _ : state) {
    Cipher::crypt(text, PAIR);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crypt)->Apply(sizes);

void BM_Base64Encode(benchmark::State& state) {
  const std::string bytes = randomBytes(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(base64_encode(bytes));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Apply(sizes);

void BM_Base64Decode(benchmark::State& state) {
  const std::string text = base64_encode(randomBytes(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(base64_decode(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Base64Decode)->Apply(sizes);

}  // namespace
