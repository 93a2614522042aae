/*
 * Drives the HTTP client without a network: a scripted transport answers requests after a set
 * number of frames, and a mini loop steps the client and runs the completions. A request goes
 * through send to the transport and waits there; its reply is then queued, and the completion runs
 * in a loop step, not inside send. The tests share a rig whose GET requests log URL, status and
 * frame, so one comparison checks both order and timing.
 */
#include <gtest/gtest.h>

#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/MiniLoop.h"

using engine::Http;
using engine::HttpReply;
using engine::HttpRequest;
using engine::ScriptedTransport;

namespace {

struct Rig {
  std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
  Http http{transport};
  engine::MiniLoop loop{http};
  std::vector<std::string> log;  // "url status frame"

  HttpRequest get(const std::string& url) {
    HttpRequest r(HttpRequest::Method::Get, url);
    // The closure keeps the rig's address, so the rig has to stay in place until its requests are
    // answered or dropped.
    r.setCompletion([this](const HttpReply& reply) {
      log.push_back(reply.request->url() + " " + std::to_string(reply.status) + " " +
                    std::to_string(loop.frames()));
    });
    return r;
  }
};

}  // namespace

TEST(HttpScripted, CompletesOnceAtItsFrameInCompletionOrderNeverInsideSend) {
  Rig rig;
  // The third value is the frame in which the answer comes, counted from 1: the 3 of /a is logged
  // as frame 2, because two steps are finished by then.
  rig.transport->script("http://h/a", {200, "A", 3});
  rig.transport->script("http://h/b", {404, "", 1});
  rig.transport->script("http://h/c", {500, "C", 2});
  for (const char* url : {"http://h/a", "http://h/b", "http://h/c", "http://h/unscripted"}) {
    rig.http.send(rig.get(url));
  }
  EXPECT_TRUE(rig.log.empty());
  EXPECT_EQ(rig.http.pending(), 4u);
  rig.loop.steps(6);
  // loop.frames() counts finished steps, so a completion in the first step reads 0.
  EXPECT_EQ(rig.log, (std::vector<std::string>{"http://h/b 404 0", "http://h/unscripted -1 0",
                                               "http://h/c 500 1", "http://h/a 200 2"}));
  EXPECT_EQ(rig.http.pending(), 0u);
}

TEST(HttpScripted, ReplyCarriesBytesUserDataAndTheTimeOutsCapturedAtSend) {
  Rig rig;
  // The explicit length 17 keeps the zero byte and the tail: 12 characters, the zero, then 4 more.
  // Built from the literal alone, the string would stop at 12.
  const std::string bytes("data=a+b/c==\0tail", 17);
  rig.transport->script("http://h/post", {200, bytes, 1});
  int owner = 0;
  HttpReply seen;
  rig.http.setConnectTimeout(5);
  rig.http.setReadTimeout(5);
  HttpRequest post(HttpRequest::Method::Post, "http://h/post", bytes);
  post.setUserData(&owner);
  post.setCompletion([&](const HttpReply& reply) { seen = reply; });
  rig.http.send(post);
  rig.http.send(rig.get("http://h/get"));  // inherits 5 s
  rig.http.setReadTimeout(10);
  rig.http.send(rig.get("http://h/get2"));

  // A reference, so that the fourth request sent below shows up as sent[3].
  const auto& sent = rig.transport->sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]->body(), bytes);
  EXPECT_DOUBLE_EQ(sent[1]->connectTimeout(), 5);
  EXPECT_DOUBLE_EQ(sent[1]->readTimeout(), 5);
  EXPECT_DOUBLE_EQ(sent[2]->connectTimeout(), 5);
  EXPECT_DOUBLE_EQ(sent[2]->readTimeout(), 10);

  // The scale is applied at send: 5 s becomes 0.05 and 10 s becomes 0.1.
  rig.http.setTimeoutScale(0.01);
  rig.http.send(rig.get("http://h/scaled"));
  EXPECT_DOUBLE_EQ(sent[3]->connectTimeout(), 0.05);
  EXPECT_DOUBLE_EQ(sent[3]->readTimeout(), 0.1);
  EXPECT_DOUBLE_EQ(rig.http.readTimeout(), 10);  // the setting itself is unscaled

  rig.loop.step();
  EXPECT_EQ(seen.status, 200);
  EXPECT_EQ(seen.body, bytes);
  ASSERT_TRUE(seen.request);
  EXPECT_EQ(seen.request->userData(), &owner);
  EXPECT_EQ(seen.request->url(), "http://h/post");
}

TEST(HttpScripted, ACompletionMaySendAgain) {
  Rig rig;
  rig.transport->setFallback({500, "", 1});
  rig.transport->script("http://h/retry", {500, "", 1});
  rig.transport->script("http://h/retry", {500, "", 1});
  rig.transport->script("http://h/retry", {200, "ok", 1});
  std::vector<long> statuses;
  // The function has a name and captures itself by reference so that it can arm the next request;
  // status 200 ends the chain.
  std::function<void(const HttpReply&)> onReply = [&](const HttpReply& reply) {
    statuses.push_back(reply.status);
    if (reply.status == 200) return;
    HttpRequest again(HttpRequest::Method::Post, reply.request->url(), reply.request->body());
    again.setCompletion(onReply);
    rig.http.send(again);
    EXPECT_EQ(statuses.size(), rig.transport->sent().size() - 1);  // not answered inside send
  };
  HttpRequest first(HttpRequest::Method::Post, "http://h/retry", "data=x");
  first.setCompletion(onReply);
  rig.http.send(first);
  rig.loop.steps(5);
  EXPECT_EQ(statuses, (std::vector<long>{500, 500, 200}));
  EXPECT_EQ(rig.transport->sent().size(), 3u);
}

TEST(HttpScripted, QuitDropsPendingRequestsWithoutCallbacks) {
  Rig rig;
  int called = 0;
  auto counting = [&](const char* url) {
    HttpRequest r(HttpRequest::Method::Get, url);
    r.setCompletion([&](const HttpReply&) { ++called; });
    return r;
  };
  rig.transport->script("http://h/now", {200, "", 1});
  rig.transport->script("http://h/later", {200, "", 5});
  rig.http.send(counting("http://h/now"));
  rig.http.send(counting("http://h/later"));
  // Stepping the client alone leaves the main queue undrained, so quit meets one answered and one
  // still waiting request.
  rig.http.frame();  // "now" is answered and waits in the main-thread queue
  EXPECT_EQ(engine::MainQueue::instance().size(), 1u);
  rig.http.quit();
  // Eight steps go past frame 5, so a request that survived quit would have called back by now.
  rig.loop.steps(8);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(rig.http.pending(), 0u);

  rig.http.send(counting("http://h/after"));  // the client works on after a quit
  rig.loop.steps(2);
  EXPECT_EQ(called, 1);
}
