#pragma once
// One GET or POST for the shared client. The body is sent exactly as given
// (no encoding, NUL-safe) with the form content type.
#include <functional>
#include <string>

#include "engine/net/HttpReply.h"

namespace engine {

class HttpRequest {
 public:
  enum class Method { Get, Post };
  using Completion = std::function<void(const HttpReply&)>;

  HttpRequest() = default;
  HttpRequest(Method method, std::string url, std::string body = {})
      : method_(method), url_(std::move(url)), body_(std::move(body)) {}

  void setMethod(Method method) { method_ = method; }
  void setUrl(std::string url) { url_ = std::move(url); }
  void setBody(std::string body) { body_ = std::move(body); }
  // Opaque to the client, which neither owns nor reads it.
  void setUserData(void* data) { userData_ = data; }
  void setCompletion(Completion completion) { completion_ = std::move(completion); }

  Method method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::string& body() const { return body_; }
  void* userData() const { return userData_; }
  const Completion& completion() const { return completion_; }

  // The client's time-outs in seconds, captured by Http::send.
  double connectTimeout() const { return connectTimeout_; }
  double readTimeout() const { return readTimeout_; }

 private:
  friend class Http;

  Method method_ = Method::Get;
  std::string url_;
  std::string body_;
  void* userData_ = nullptr;
  Completion completion_;
  double connectTimeout_ = 10.0;
  double readTimeout_ = 10.0;
};

}  // namespace engine
