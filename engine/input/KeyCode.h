#pragma once
// Key codes the game sees. The desktop maps Escape to Back.
namespace engine {

enum KeyCode : int {
  kKeyBack = 6,
  // Heard only by an editing text field (the key focus).
  kKeyBackspace = 8,
  kKeyEnter = 13,
};

// Passed to key listeners; consume() keeps every later listener from hearing it.
class KeyEvent {
 public:
  explicit KeyEvent(int code) : code_(code) {}
  int code() const { return code_; }
  void consume() { consumed_ = true; }
  bool consumed() const { return consumed_; }

 private:
  int code_;
  bool consumed_ = false;
};

}  // namespace engine
