#pragma once
// Test nodes that report what happens to them.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Make.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace probe {

// Shared journal of the events of one test.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}
inline void note(const std::string& s) { journal().push_back(s); }

// A node that notes its destruction, entering, exiting and updates.
template <class Base>
class Probed : public Base {
 public:
  explicit Probed(std::string label = "") : label_(std::move(label)) {}
  ~Probed() override { note("~" + label_); }
  void entered() override { note("enter " + label_); }
  void exited() override { note("exit " + label_); }
  void update(float dt) override {
    if (onUpdate) onUpdate(dt);
  }
  std::function<void(float)> onUpdate;

 private:
  std::string label_;
};

using ProbeNode = Probed<engine::Node>;
using ProbeLayer = Probed<engine::Layer>;
using ProbeScene = Probed<engine::Scene>;

// A scene whose init is noted too.
class InitScene : public ProbeScene {
 public:
  explicit InitScene(std::string label) : ProbeScene(label), name_(std::move(label)) {}
  bool init() override {
    note("init " + name_);
    return ProbeScene::init();
  }

 private:
  std::string name_;
};

template <class T, class... A>
T* make(A&&... args) {
  return engine::make<T>(std::forward<A>(args)...);
}

}  // namespace probe
