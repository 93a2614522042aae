// The title's first-start download against the local server: the game's frame
// loop, its call runner and its parallel image fetches over the game's HTTP
// client, until the last answer is in. Each iteration also replays the same
// requests one after another on one kept-alive connection; "x_replay" is the
// download's time over the replay's, what the client adds to the bare bytes.
// The images are stored as they come, as the game stores them. The "disk" run
// keeps the game's files in /var/tmp, which stays on the disk where /tmp may be
// a memory file system; the "memory" run keeps them in /dev/shm, so that it
// measures the transfers alone.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "api/Api2.h"
#include "data/GameStatus.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/Files.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"
#include "scenes/SceneTitle.h"
#include "server/GameServer.h"
#include "ui/ScreenSize.h"
#include "ui/ToolkitDialogs.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

GameServer& localServer() {
  static std::unique_ptr<GameServer> server = [] {
    char dir[] = "/tmp/qv-title-bench-XXXXXX";
    ServerOptions options;
    options.port = 0;
    options.db = std::string(mkdtemp(dir)) + "/server.sqlite";
    options.content = QV_DEFAULT_CONTENT_DIR;
    options.quiet = true;
    auto s = std::make_unique<GameServer>(options);
    s->start();
    return s;
  }();
  return *server;
}

struct Sent {
  engine::HttpRequest::Method method;
  std::string path;
  std::string body;
};

// The game's transport, keeping what went out and how many bytes came back.
class RecordingTransport : public engine::HttpTransport {
 public:
  explicit RecordingTransport(std::string origin) : origin_(std::move(origin)) {}

  void start(std::shared_ptr<const engine::HttpRequest> request, Done done) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sent_.push_back({request->method(), request->url().substr(origin_.size()), request->body()});
    }
    curl_.start(std::move(request), [this, done = std::move(done)](long status, std::string body) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_ += body.size();
      }
      done(status, std::move(body));
    });
  }
  void cancelAll() override { curl_.cancelAll(); }
  std::vector<Sent> sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  size_t bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  const std::string origin_;
  engine::CurlTransport curl_;
  std::mutex mutex_;
  std::vector<Sent> sent_;
  size_t bytes_ = 0;
};

std::string origin() { return "http://127.0.0.1:" + std::to_string(localServer().port()); }

// A fresh install: empty settings store, no images, nothing downloaded before.
double firstStartDownload(engine::Harness& h, RecordingTransport& transport) {
  engine::Files::shared().setSearchPaths({h.dir(), QV_BENCH_RESOURCES});
  ScreenSize::getInstance().init();
  ScreenSize::getInstance().setDesignResolutionSize(h.stage().view());
  installToolkitDialogs();
  Api2::reset();
  Api2::setServerUrls(origin() + "/api/1.0/", origin() + "/");
  Api2::init();
  GameStatus::getInstance().playerStatus.init();

  engine::Scene* scene = SceneTitle::createScene();
  const auto start = SteadyClock::now();
  h.run(scene);
  auto* title = dynamic_cast<SceneTitle*>(h.stage().runningScene()->children().front().get());
  const bool done = h.advanceUntilReal(
      [&] { return title->state() >= SceneTitle::TITLE_DOWNLOADED && engine::Http::shared().pending() == 0; });
  const double seconds = secondsSince(start);
  // The data setting's worker ends before the stage goes.
  h.advanceUntilReal([&] { return title->state() == SceneTitle::TITLE_WAITING_TAP; });
  return done && transport.bytes() > 0 ? seconds : -1;
}

double replayOnOneConnection(const std::vector<Sent>& requests) {
  httplib::Client client("127.0.0.1", localServer().port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const auto start = SteadyClock::now();
  for (const Sent& r : requests) {
    auto res = r.method == engine::HttpRequest::Method::Post
                   ? client.Post(r.path.c_str(), r.body, "application/x-www-form-urlencoded")
                   : client.Get(r.path.c_str());
    benchmark::DoNotOptimize(res);
  }
  return secondsSince(start);
}

// The harness makes its folder under TMPDIR.
class FilesIn {
 public:
  explicit FilesIn(const char* dir) {
    if (const char* old = std::getenv("TMPDIR")) saved_ = old;
    setenv("TMPDIR", dir, 1);
  }
  ~FilesIn() {
    if (saved_.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

void TitleFirstStartDownload(benchmark::State& state, const char* storage) {
  const FilesIn files(storage);
  double download = 0, replay = 0;
  size_t requests = 0, bytes = 0;
  for (auto _ : state) {
    auto transport = std::make_shared<RecordingTransport>(origin());
    double seconds = 0;
    {
      engine::Harness h;
      engine::Http::shared().setTransport(transport);
      seconds = firstStartDownload(h, *transport);
      // Its connections close here, before the server could wait on them at exit.
      engine::Http::shared().setTransport(std::make_shared<engine::ScriptedTransport>());
    }
    if (seconds < 0) {
      state.SkipWithError("the download did not finish");
      break;
    }
    state.SetIterationTime(seconds);
    download += seconds;
    replay += replayOnOneConnection(transport->sent());
    requests = transport->sent().size();
    bytes = transport->bytes();
  }
  Api2::reset();
  state.counters["requests"] = static_cast<double>(requests);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["replay_ms"] = benchmark::Counter(replay * 1000, benchmark::Counter::kAvgIterations);
  state.counters["x_replay"] = replay > 0 ? download / replay : 0;
}
BENCHMARK_CAPTURE(TitleFirstStartDownload, disk, "/var/tmp")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(TitleFirstStartDownload, memory, "/dev/shm")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
