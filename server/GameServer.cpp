#include "server/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

#include "server/ApiRouter.h"
#include "server/ControlInterface.h"
#include "server/ServerCore.h"

namespace {

constexpr const char* TEXT = "text/plain";
// The game's requests are a few hundred bytes; the longest, a sale of many units, stays far
// below this, whatever its content type.
constexpr std::size_t MAX_BODY = 8192;
// A connection that stops sending holds its worker this long at most.
constexpr std::chrono::seconds READ_TIMEOUT{2};
// Enough workers that connections left idle by other clients do not delay the game's calls.
constexpr std::size_t WORKERS = 128;

// A delayed answer ends its wait early when the server stops, so that a stop never waits
// out the delay of a client that gave up long ago.
void holdBack(std::chrono::seconds delay, const std::atomic<bool>& stopping) {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (!stopping && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// What a fault planted by the control interface does before the call runs; true when its
// answer replaces the call, which then never runs.
bool answerInstead(const std::optional<Fault>& fault, const std::atomic<bool>& stopping, httplib::Response& res) {
  if (!fault) return false;
  switch (fault->kind) {
    case Fault::Kind::Delay:
      holdBack(std::chrono::seconds(fault->delaySeconds), stopping);
      return false;
    case Fault::Kind::Drop:
      return false;
    case Fault::Kind::Status:
      res.status = fault->status;
      res.set_content("", TEXT);
      return true;
  }
  return false;
}

// A dropped answer is lost after the call has run, as when a connection breaks on the way
// back: the client cannot tell whether it was applied.
void loseAnswerOf(const std::optional<Fault>& fault, httplib::Response& res) {
  if (!fault || fault->kind != Fault::Kind::Drop) return;
  // Promise a body and close the connection before sending it (a body already set would
  // be sent instead of the provider's).
  res.body.clear();
  res.set_content_provider(64, TEXT, [](size_t, size_t, httplib::DataSink&) { return false; });
}

// The library's default also sets SO_REUSEPORT, which lets a second server take the
// same port and share its clients at random; a busy port must fail instead.
void exclusiveAddress(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// The protocol's final refusal: a 413 would be re-sent by the client like any other failure.
httplib::Server::HandlerResponse refuseTooLarge(const httplib::Request&, httplib::Response& res) {
  if (res.status != 413) return httplib::Server::HandlerResponse::Unhandled;
  res.status = 400;
  res.set_content("", TEXT);
  return httplib::Server::HandlerResponse::Handled;
}

// The library leaves the body of a GET or OPTIONS unread and would parse it as the next
// request, so such a request is refused and its connection closed.
httplib::Server::HandlerResponse refuseBodyWithoutPost(const httplib::Request& req, httplib::Response& res) {
  const bool bodyless = req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS";
  const bool body = req.has_header("Transfer-Encoding") || req.get_header_value<uint64_t>("Content-Length") > 0;
  if (!bodyless || !body) return httplib::Server::HandlerResponse::Unhandled;
  res.status = 400;
  res.set_header("Connection", "close");
  // The only way a handler can end the connection: a content provider that fails once its
  // (complete) answer is written.
  static const std::string REFUSED = "refused";
  res.set_content_provider(REFUSED.size(), TEXT, [](size_t, size_t, httplib::DataSink& sink) {
    sink.write(REFUSED.data(), REFUSED.size());
    return false;
  });
  return httplib::Server::HandlerResponse::Handled;
}

// A client sends many small requests in a row: each answer goes out at once
// instead of waiting for the ACK of the last (which a delayed ACK holds back
// some 40 ms), one connection carries a whole download, and an idle one is let
// go soon so that nothing waits long on it at stop.
void keepConnectionsQuick(httplib::Server& server) {
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000);
  server.set_keep_alive_timeout(1);
}

int bindPort(httplib::Server& server, const std::string& host, int port) {
  auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
  server.set_socket_options([listening](socket_t sock) {
    exclusiveAddress(sock);
    *listening = sock;
  });
  const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
  // The library listens with a backlog of 5: in a burst of connections the rest would wait
  // a second for their SYN to be sent again.
  if (bound >= 0) ::listen(*listening, SOMAXCONN);
  return bound;
}

}  // namespace

GameServer::GameServer(const ServerOptions& options)
    : options_(options),
      core_(std::make_unique<ServerCore>(options.db, GameContent::load(options.content), options.seed,
                                         options.clockOffset)),
      router_(std::make_unique<ApiRouter>(*core_)),
      control_(std::make_unique<ControlInterface>(*core_)),
      api_(std::make_unique<httplib::Server>()) {
  core_->quiet = options.quiet;
}

GameServer::~GameServer() { stop(); }

void GameServer::routeApi() {
  api_->set_payload_max_length(MAX_BODY);
  api_->set_error_handler(httplib::Server::HandlerWithResponse(refuseTooLarge));
  api_->set_pre_routing_handler(refuseBodyWithoutPost);
  api_->set_read_timeout(READ_TIMEOUT);
  api_->new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
  api_->Post(R"(/api/1\.0/([A-Za-z0-9_]+/[A-Za-z0-9_]+))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string path = req.matches[1];
    const std::optional<Fault> fault = core_->faults.take(path);
    if (answerInstead(fault, stopping_, res)) return;
    ApiReply reply = router_->handle(path, req.body);
    res.status = reply.status;
    res.set_content(reply.body, TEXT);
    loseAnswerOf(fault, res);
  });
  // Any other POST, and any GET of an API path, is a final refusal rather than a 404 the
  // client would send again.
  api_->Post(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("", TEXT);
  });
  api_->Get(R"(/api/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content("", TEXT);
  });
  api_->Get(R"(/([A-Za-z0-9_-]+/[A-Za-z0-9_-]+\.enc))", [this](const httplib::Request& req, httplib::Response& res) {
    std::string path = req.matches[1];
    const std::optional<Fault> fault = core_->faults.take(path);
    if (answerInstead(fault, stopping_, res)) return;
    const std::string* file = core_->content.image(path);
    res.status = file ? 200 : 404;
    res.set_content(file ? *file : std::string(), "application/octet-stream");
    loseAnswerOf(fault, res);
  });
}

bool GameServer::start() {
  stopping_ = false;
  routeApi();
  keepConnectionsQuick(*api_);
  port_ = bindPort(*api_, options_.host, options_.port);
  if (port_ < 0) return false;
  if (options_.controlPort >= 0) {
    controlServer_ = std::make_unique<httplib::Server>();
    keepConnectionsQuick(*controlServer_);
    control_->route(*controlServer_);
    // Test control is loopback only, whatever host the API binds.
    controlPort_ = bindPort(*controlServer_, "127.0.0.1", options_.controlPort);
    if (controlPort_ < 0) return false;
    controlThread_ = std::thread([this] { controlServer_->listen_after_bind(); });
  }
  apiThread_ = std::thread([this] { api_->listen_after_bind(); });
  // The sockets already accept; wait only until stop() can reach the accept loops.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while ((!api_->is_running() || (controlServer_ && !controlServer_->is_running())) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  return true;
}

void GameServer::requestStop() {
  stopping_ = true;
  if (api_) api_->stop();
  if (controlServer_) controlServer_->stop();
}

void GameServer::stop() {
  requestStop();
  wait();
}

void GameServer::wait() {
  if (apiThread_.joinable()) apiThread_.join();
  if (controlThread_.joinable()) controlThread_.join();
}
