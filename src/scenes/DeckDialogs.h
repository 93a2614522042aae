#pragma once
// The standard 512 x 256 dialogs of the deck page's strengthening and
// selling: a question with "は　い" and "い い え", and a notice with one
// button, each holding a centred decorated text.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class DeckDialogs {
 public:
  static constexpr int kZ = 90;
  static constexpr const char* kYes = "は　い";
  static constexpr const char* kNo = "い い え";
  static constexpr const char* kNoticeButton = "O　K";

  // Opens with its animation at z 90 on the parent; the callback gets 0 for
  // "は　い", 1 for "い い え". The text sits `lift` above the window's middle.
  static void question(engine::Node* parent, const std::string& text, float lift, std::function<void(int)> callback);
  // One button that only closes; the text in the window's middle.
  static void notice(engine::Node* parent, const std::string& text);
};
