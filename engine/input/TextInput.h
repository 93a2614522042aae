#pragma once
// The platform's text input and IME, on while a text field edits. Typed text,
// Backspace and Enter reach the field through the input hub's key focus, in
// the input phase; the IME's composition (text not yet committed) is only
// shown, so it goes straight to the editing client.
#include <functional>
#include <string>

#include "engine/base/Rect2.h"

namespace engine {

class TextInputClient {
 public:
  virtual ~TextInputClient() = default;
  // "" when the composition ends.
  virtual void setComposition(const std::string& utf8) = 0;
  // Where the client is on the stage (world design units), for the IME.
  virtual Rect2 inputBox() const = 0;
};

class TextInput {
 public:
  static TextInput& shared();

  // Replaces any other client.
  void begin(TextInputClient* client);
  // Only when it is the client.
  void end(TextInputClient* client);
  bool active() const { return client_ != nullptr; }

  void setPlatformHooks(std::function<void(const Rect2&)> start, std::function<void()> stop);
  // From the platform's IME.
  void compose(const std::string& utf8);

 private:
  TextInputClient* client_ = nullptr;
  std::function<void(const Rect2&)> start_;
  std::function<void()> stop_;
};

}  // namespace engine
