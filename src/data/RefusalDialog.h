#pragma once
// The refusal dialogs of the spending and slot checks: a 512 x 256 template dialog with
// one button that only closes it and the message centred on the window. The checks
// decide here and hand the dialog to a presenter that the UI toolkit installs, so the
// decisions run and are tested without a scene.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class RefusalDialog {
 public:
  static constexpr float kWidth = 512.0f;
  static constexpr float kHeight = 256.0f;

  struct Request {
    engine::Node* parent = nullptr;
    std::string message;  // decorated-label text
    std::string button;
    float labelX = 0.0f;  // the label's middle, on the window
    float labelY = 0.0f;
  };
  using Presenter = std::function<void(const Request&)>;

  // Installed once by the UI toolkit; tests install a recorder. Main thread only.
  static void setPresenter(Presenter presenter);
  // Shows nothing while no presenter is installed (headless tools).
  static void show(const Request& request);
};
