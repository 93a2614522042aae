/*
 * Runs the HTTP client over its curl transport against real sockets on the loopback interface. One
 * helper serves canned replies from a thread of its own, another offers a port that stays silent
 * or refuses, and a third sends requests and files each reply under a label. Completions arrive
 * while the mini loop is being run, so a test sends first, then loops until nothing is pending or
 * a time limit passes, and only then looks at the replies. Servers are declared before the client
 * and so outlive it.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <thread>

#include "engine/net/CurlTransport.h"
#include "engine/net/Http.h"
#include "engine/stage/MiniLoop.h"

using engine::Http;
using engine::HttpReply;
using engine::HttpRequest;

namespace {

// A loopback server on a free port, running while the object lives.
class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length keeps both NUL bytes; built from the bare literal the string would end
      // before its first character.
      res.set_content(std::string("\0\x01ok\0", 5), "application/octet-stream");
    });
    server_.Get("/status500", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/octet-stream");
    });
    // What the request's headers said, for the checks of the form post.
    server_.Post("/headers", [](const httplib::Request& req, httplib::Response& res) {
      const std::string expect = req.has_header("Expect") ? req.get_header_value("Expect") : "none";
      res.set_content(req.get_header_value("Content-Type") + "|" + expect + "|" + std::to_string(req.body.size()),
                      "text/plain");
    });
    // Promises 1000 bytes, sends 10 and hangs up.
    server_.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      // Returning false makes the server drop the connection with 990 promised bytes unsent.
      res.set_content_provider(1000, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("0123456789", 10);
        return false;
      });
    });
    // One byte every 150 ms: 1.2 s in total, never quiet for long.
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // offset counts the bytes already sent, so the eighth "x" is the last and the next call
        // closes the stream.
        if (offset >= 8) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sink.write("x", 1);
        return true;
      });
    });
    // Binding comes before the thread starts, so port_ is set once and url() can use it. The
    // constructor then waits until the server runs, which keeps the destructor from calling stop
    // before there is a loop to stop.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackServer() {
    // stop makes the blocking listen call return; only then can the join finish. Destroying a
    // thread that was not joined would terminate the program.
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// A listening socket that never accepts: connections complete in the kernel's
// backlog and then hear nothing. With listening false, the port refuses.
class SilentPort {
 public:
  explicit SilentPort(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel for a free one; getsockname
    // then tells which it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (listening) {
      ::listen(fd_, 16);
    } else {
      ::close(fd_);
      // Marks the descriptor as closed, so the destructor does not close a number that may belong
      // to another socket by then. The port number stays known for url().
      fd_ = -1;
    }
  }
  ~SilentPort() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Sends requests and records their completions, checking that none runs
// inside send and none runs twice.
struct Client {
  Http http{std::make_shared<engine::CurlTransport>(8)};
  // Holds on to http, so it has to be declared after it.
  engine::MiniLoop loop{http};
  bool inSend = false;
  int insideSend = 0;
  std::map<std::string, std::vector<HttpReply>> replies;  // by label

  void send(const std::string& label, HttpRequest request) {
    // The label is captured by value because the completion outlives this call. It also captures
    // this, so the client must stay where it is while requests are pending.
    request.setCompletion([this, label](const HttpReply& reply) {
      if (inSend) ++insideSend;
      replies[label].push_back(reply);
    });
    // The flag is up only during http.send, so a completion that runs synchronously is counted in
    // insideSend.
    inSend = true;
    http.send(std::move(request));
    inSend = false;
  }
  // True once no request is pending, false if the seconds run out first.
  bool settle(double seconds = 10) {
    return loop.runUntil([this] { return http.pending() == 0; }, seconds);
  }
};

HttpRequest get(const std::string& url) { return HttpRequest(HttpRequest::Method::Get, url); }

}  // namespace

TEST(HttpCurl, StatusesBodiesAndFailures) {
  LoopbackServer server;
  SilentPort refused(false), silent(true);
  Client client;
  client.http.setConnectTimeout(2);
  // 16 bytes with a NUL at index 12, so the echo shows that the body goes by its length and that
  // +, / and = pass unchanged.
  const std::string form("data=a+b/c==\0end", 16);
  struct Case {
    std::string label;
    HttpRequest request;
    long status;
    std::string body;
    double readTimeout = 0.3;
  };
  // The expected statuses fall into three groups: the server's own code for a whole reply, -1 when
  // no connection came about or the scheme is not accepted, and 0 when the connection stood but
  // the reply was missing or cut short. The partial case ends in 0 although its headers came
  // through, and keeps its 10 bytes.
  const std::vector<Case> cases = {
      {"bytes", get(server.url("/bytes")), 200, std::string("\0\x01ok\0", 5)},
      {"missing", get(server.url("/missing")), 404, "\0"},  // body not compared
      {"server error", get(server.url("/status500")), 500, "\0"},
      {"post", HttpRequest(HttpRequest::Method::Post, server.url("/echo"), form), 200, form},
      {"refused", get(refused.url()), -1, ""},
      {"no such scheme", get("ftp://127.0.0.1:1/"), -1, ""},
      {"silent after connect", get(silent.url()), 0, ""},
      {"partial", get(server.url("/partial")), 0, "0123456789"},  // what arrived
      {"slow but never quiet", get(server.url("/trickle")), 200, "xxxxxxxx", 1.0},
  };
  for (const auto& c : cases) {
    // Each request takes the time-out in force when it is sent. The trickle lasts 1.2 s against a
    // limit of 1.0 s, so it passes only if the limit measures silence and not the whole transfer.
    client.http.setReadTimeout(c.readTimeout);
    client.send(c.label, c.request);
  }
  ASSERT_TRUE(client.settle());
  EXPECT_EQ(client.insideSend, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto& got = client.replies[c.label];
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].status, c.status);
    if (c.body != std::string(1, '\0')) {
      EXPECT_EQ(got[0].body, c.body);
    }
    // All cases are in flight together, so this ties each reply to its own request.
    EXPECT_EQ(got[0].request->url(), c.request.url());
  }
}

// Large enough that a default client would wait for "100 Continue" (above 1 KiB),
// small enough for the loopback server's form limit (8 KiB).
TEST(HttpCurl, PostCarriesTheFormTypeAndNoExpect) {
  LoopbackServer server;
  Client client;
  client.send("post", HttpRequest(HttpRequest::Method::Post, server.url("/headers"), std::string(8000, 'q')));
  ASSERT_TRUE(client.settle());
  ASSERT_EQ(client.replies["post"].size(), 1u);
  EXPECT_EQ(client.replies["post"][0].status, 200);
  // Type, Expect header and body length as the server saw them; "none" stands for a header that
  // was not sent.
  EXPECT_EQ(client.replies["post"][0].body, "application/x-www-form-urlencoded|none|8000");
}

TEST(HttpCurl, TimeOutsAreCapturedAtSendAndQuitDropsWhatIsPending) {
  SilentPort silent(true);
  Client client;
  client.http.setReadTimeout(0.3);
  client.send("short", get(silent.url()));
  client.http.setReadTimeout(30);
  client.send("long", get(silent.url()));
  // Indexing the map creates an empty list for a label without replies, so this can be asked
  // before the first one arrives.
  ASSERT_TRUE(client.loop.runUntil([&] { return !client.replies["short"].empty(); }, 10));
  EXPECT_EQ(client.replies["short"][0].status, 0);
  EXPECT_DOUBLE_EQ(client.replies["short"][0].request->readTimeout(), 0.3);
  EXPECT_EQ(client.http.pending(), 1u);  // the other one still waits under its own 30 s

  client.http.quit();
  EXPECT_EQ(client.http.pending(), 0u);
  // Gives a completion that was wrongly kept the chance to run before the check that none did.
  client.loop.steps(20);
  EXPECT_TRUE(client.replies["long"].empty());
}

TEST(HttpCurl, ManyAtOnceEachCompleteOnceAndCompletionsMaySendAgain) {
  LoopbackServer server;
  Client client;
  // Every ninth request asks for a path the server does not have: 135 / 9 = 15 replies with 404,
  // counted at the end.
  for (int i = 1; i <= 135; ++i) client.send("get", get(server.url(i % 9 ? "/bytes" : "/missing")));
  for (int i = 0; i < 13; ++i) {
    // Sent without the client's own send, which would replace the completion set here. These posts
    // are therefore not part of the insideSend count.
    HttpRequest post(HttpRequest::Method::Post, server.url("/echo"), "data=" + std::to_string(i));
    post.setCompletion([&client, &server](const HttpReply& reply) {
      client.replies["post"].push_back(reply);
      // The new request counts as pending too, so settle goes on waiting until all 13 of these
      // have been answered.
      client.send("again", get(server.url("/bytes")));  // a fresh request from inside a completion
    });
    client.http.send(post);
  }
  ASSERT_TRUE(client.settle(20));
  EXPECT_EQ(client.insideSend, 0);
  EXPECT_EQ(client.replies["get"].size(), 135u);
  EXPECT_EQ(client.replies["post"].size(), 13u);
  EXPECT_EQ(client.replies["again"].size(), 13u);
  int missing = 0;
  for (const auto& reply : client.replies["get"]) missing += reply.status == 404;
  EXPECT_EQ(missing, 15);
}
