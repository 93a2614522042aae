// Costs of the local server: content generation and checking (build and start), and calls
// over loopback HTTP (the client's budget is well under a second per call).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <memory>

#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "api/codec/RequestJson.h"
#include "server/GameServer.h"
#include "server/ServerCore.h"
#include "server/content/ContentGenerator.h"
#include "server/content/ContentValidator.h"

namespace {

void GenerateContent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ContentGenerator::generate());
}
BENCHMARK(GenerateContent)->Unit(benchmark::kMillisecond);

void ValidateContent(benchmark::State& state) {
  // Generated once before the loop, so the time measured is the check alone.
  ContentTables tables = ContentGenerator::generate();
  for (auto _ : state) benchmark::DoNotOptimize(ContentValidator::validate(tables));
}
BENCHMARK(ValidateContent)->Unit(benchmark::kMillisecond);

// A started server, a client for it and the token of one registered user. Members are destroyed in
// reverse order, so the client goes before the server it talks to.
struct Running {
  std::unique_ptr<GameServer> server;
  std::unique_ptr<httplib::Client> client;
  std::string token;

  Running() {
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array and not
    // a pointer to a literal.
    char dir[] = "/tmp/qv-server-bench-XXXXXX";
    ServerOptions o;
    o.port = 0;
    o.db = std::string(mkdtemp(dir)) + "/server.sqlite";
    o.content = QV_DEFAULT_CONTENT_DIR;
    o.quiet = true;
    server = std::make_unique<GameServer>(o);
    server->start();
    // Built after start(), because the port is asked of the running server and not fixed here.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    std::string reply = post("user/register", {{"carrier_id", "2"}, {"name", "計測"}, {"tid", "bench_0"},
                                               {"uuid1", "a"}, {"uuid2", "b"}});
    // The token is cut out by position: 10 characters are skipped, the length of {"token":", and
    // the next 32 are kept. A reply shorter than 10 characters makes substr throw.
    token = reply.substr(10, 32);
    post("lottery/doLottery", {{"lottery_id", "1"}, {"tid", "bench_1"}, {"token", token}});
  }

  // The deciphered answer.
  std::string post(const std::string& path, const RequestFields& fields) {
    // One pair serves both directions: its type and file go into the encoded request, and it
    // deciphers the answer in place below. The result is dereferenced unchecked, so the path must
    // be one that forPath knows.
    auto pair = *CipherKey::forPath(path);
    auto res = client->Post(("/api/1.0/" + path).c_str(), "data=" + RequestJson::getEncodedJson(pair.type, pair.file, fields),
                            "application/x-www-form-urlencoded");
    // A failed request carries no response, so it goes on as an empty string.
    std::string json = res ? base64_decode(res->body) : "";
    Cipher::crypt(json, pair);
    return json;
  }
};

// Built on the first call and then shared by the benchmarks below. Each of them calls this before
// its loop, which keeps the server's start and the registration out of the timings.
Running& running() {
  static Running r;
  return r;
}

void MasterGetter(benchmark::State& state) {
  Running& r = running();
  for (auto _ : state) benchmark::DoNotOptimize(r.post("unit/getUnits", {{"token", ""}}));
}
BENCHMARK(MasterGetter)->Unit(benchmark::kMicrosecond);

void UserRow(benchmark::State& state) {
  Running& r = running();
  for (auto _ : state) benchmark::DoNotOptimize(r.post("user/getOne", {{"tid", "x"}, {"token", r.token}}));
}
BENCHMARK(UserRow)->Unit(benchmark::kMicrosecond);

void LoggedStateChange(benchmark::State& state) {
  Running& r = running();
  static long long n = 0;  // a new tid per call, across repetitions too
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        r.post("unit/setProtect", {{"tid", "p_" + std::to_string(++n)}, {"token", r.token}, {"unit_id", "10001|2,10002|0"}}));
  }
}
BENCHMARK(LoggedStateChange)->Unit(benchmark::kMicrosecond);

}  // namespace
