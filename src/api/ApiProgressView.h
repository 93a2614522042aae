#pragma once
// What the runner shows while a batch runs: the "通信中..." dialog with its bar,
// its percent label and its image label. The runner holds one for the whole
// batch and closes it itself; a view must stay usable until then, whatever the
// player presses.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Layer;
}

class ApiProgressView {
 public:
  using Factory = std::function<std::unique_ptr<ApiProgressView>(engine::Layer* parent)>;

  virtual ~ApiProgressView() = default;
  virtual void setBarScale(float scale) = 0;
  virtual void setPercentText(const std::string& text) = 0;
  virtual void setImageText(const std::string& text) = 0;
  virtual void close() = 0;

  // How the runner builds its dialog; without a factory it shows nothing.
  static void setFactory(Factory factory);
  static std::unique_ptr<ApiProgressView> open(engine::Layer* parent);
};
