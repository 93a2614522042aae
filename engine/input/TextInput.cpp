/*
 * Tracks the one client being edited and switches platform input through two optional hooks; start
 * runs only when no client was set.
 */
#include "engine/input/TextInput.h"

namespace engine {

TextInput& TextInput::shared() {
  static TextInput input;
  return input;
}

void TextInput::begin(TextInputClient* client) {
  bool starting = !client_;
  client_ = client;
  if (starting && client_ && start_) start_(client_->inputBox());
}

void TextInput::end(TextInputClient* client) {
  // A late end from a replaced client must not stop its successor's input.
  if (client_ != client || !client_) return;
  client_ = nullptr;
  if (stop_) stop_();
}

void TextInput::setPlatformHooks(std::function<void(const Rect2&)> start, std::function<void()> stop) {
  start_ = std::move(start);
  stop_ = std::move(stop);
}

void TextInput::compose(const std::string& utf8) {
  if (client_) client_->setComposition(utf8);
}

}  // namespace engine
