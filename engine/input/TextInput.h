#pragma once
// The keyboard's text path. One client (an editing text field) at a time
// receives typed text, the IME's inline composition, Backspace and Return;
// while one is attached, keys go to it instead of the key listeners. The
// platform (or the harness) feeds it; the platform's hooks turn its text
// input and IME on and off as clients come and go.
#include <functional>
#include <string>

namespace engine {

class TextInputClient {
 public:
  virtual ~TextInputClient() = default;
  virtual void insertText(const std::string& utf8) = 0;
  // The text being composed, not yet committed ("" when composition ends).
  virtual void setComposition(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void returnPressed() = 0;
};

class TextInput {
 public:
  static TextInput& shared();

  // Replaces any other client.
  void attach(TextInputClient* client);
  // Only when it is the attached client.
  void detach(TextInputClient* client);
  TextInputClient* client() const { return client_; }
  bool active() const { return client_ != nullptr; }

  void setPlatformHooks(std::function<void()> start, std::function<void()> stop);

  // Input, delivered to the client when there is one.
  void insert(const std::string& utf8);
  void compose(const std::string& utf8);
  void backspace();
  void enter();

 private:
  TextInputClient* client_ = nullptr;
  std::function<void()> start_;
  std::function<void()> stop_;
};

}  // namespace engine
