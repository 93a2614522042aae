#pragma once
// The scene-graph node: transform, colour, the child list, and the entry
// points into the action runner, the ticker and the input hub.
//
// Lifetime: a parent holds one reference per child. A detached node's
// reference goes to the release pool, so it lives at least to the end of the
// frame, whatever the callback that removed it still does with it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Affine.h"
#include "engine/base/RcPtr.h"
#include "engine/base/Rect2.h"
#include "engine/base/RefCounted.h"
#include "engine/base/Rgb.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"

namespace engine {

class Action;
class DrawList;

class Node : public RefCounted {
 public:
  static Node* create();
  Node() = default;  // use create(): the factory rule
  ~Node() override;
  virtual bool init() { return true; }

  // --- tree
  // Adds with the child's own z and tag.
  void add(Node* child);
  void add(Node* child, int z);
  void add(Node* child, int z, int tag);
  // Leaves the parent. With clean-up the subtree's actions, timers and
  // updates stop for good; without, they pause while off-stage.
  void detach(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void clearChildren(bool cleanup = true);
  Node* childByTag(int tag) const;  // first match
  Node* childByName(const std::string& name) const;
  Node* parent() const { return parent_; }
  const std::vector<RcPtr<Node>>& children() const { return children_; }
  // Children by (z, arrival): the drawing order of siblings.
  std::vector<Node*> sortedChildren() const;
  // Reachable from a scene the stage runs.
  bool onStage() const { return onStage_; }
  // The frame counter of the stage when this node last entered.
  uint64_t enteredFrame() const { return enteredFrame_; }

  // Hooks, called top-down when the subtree becomes reachable from a running
  // scene or stops being reachable.
  virtual void entered() {}
  virtual void exited() {}
  // Called once per frame while scheduled with Ticker::everyFrame.
  virtual void update(float dt) { (void)dt; }
  // Called in the component phase while registered with Ticker::addComponent.
  virtual void stepComponent(float dt) { (void)dt; }

  // Stops every action, timer and update of this subtree.
  void cleanup();

  // --- properties
  Vec2 position() const { return position_; }
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 a) { anchor_ = a; }
  Size2 contentSize() const { return size_; }
  virtual void setContentSize(Size2 s) { size_ = s; }
  float scale() const { return scaleX_; }
  float scaleX() const { return scaleX_; }
  float scaleY() const { return scaleY_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  // Degrees, clockwise positive.
  float rotation() const { return rotation_; }
  void setRotation(float degrees) { rotation_ = degrees; }
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  // This node and every ancestor are visible.
  bool isVisibleInTree() const;

  uint8_t opacity() const { return opacity_; }
  void setOpacity(uint8_t o) { opacity_ = o; }
  Rgb colour() const { return colour_; }
  void setColour(Rgb c) { colour_ = c; }
  // Whether this node passes its displayed opacity / colour on to its children.
  bool cascadesOpacity() const { return cascadeOpacity_; }
  bool cascadesColour() const { return cascadeColour_; }
  void setCascadeOpacity(bool on) { cascadeOpacity_ = on; }
  void setCascadeColour(bool on) { cascadeColour_ = on; }
  uint8_t displayedOpacity() const;
  Rgb displayedColour() const;

  int z() const { return z_; }
  // A new z also counts as a new arrival: the node goes last among equals.
  void setZ(int z);
  float globalZ() const { return globalZ_; }
  // Not inherited: nodes made of several drawing children pass it on themselves.
  virtual void setGlobalZ(float z) { globalZ_ = z; }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // --- geometry
  // Maps local points to the parent's space.
  Affine localTransform() const;
  Affine worldTransform() const;
  Vec2 toWorld(Vec2 local) const;
  Vec2 toLocal(Vec2 world) const;
  // The parent-space box around (0, 0, w, h).
  Rect2 boundingBox() const;
  // The local point lies in [0, w) x [0, h).
  bool hit(Vec2 local) const;

  // --- actions (see ActionRunner)
  // Starts the action at once; it first steps in the next action phase.
  Action* run(Action* action);
  void stop(Action* action);
  void stopActions();
  void stopTagged(int tag);
  void stopAllTagged(int tag);
  Action* findTagged(int tag) const;
  int runningActionCount() const;

  // --- drawing
  // Walks the subtree in drawing order: children with z < 0, this node, the rest.
  virtual void visit(DrawList& list, const Affine& parentWorld);

 protected:
  // Emits this node's own quads; world maps local units to the world.
  virtual void draw(DrawList& list, const Affine& world) { (void)list; (void)world; }
  void visitChildren(DrawList& list, const Affine& world, bool front);

  // Layer-like nodes put their lower-left corner at the position whatever
  // the anchor; the anchor is then only the pivot.
  bool cornerAtPosition_ = false;

 private:
  friend class Stage;
  void enterTree();
  void exitTree();
  void cleanupTree();

  Node* parent_ = nullptr;
  std::vector<RcPtr<Node>> children_;
  bool onStage_ = false;
  uint64_t enteredFrame_ = 0;
  uint64_t arrival_ = 0;

  Vec2 position_;
  Vec2 anchor_;
  Size2 size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  Rgb colour_;
  bool cascadeOpacity_ = false;
  bool cascadeColour_ = false;
  int z_ = 0;
  float globalZ_ = 0;
  int tag_ = -1;
  std::string name_;
};

}  // namespace engine
