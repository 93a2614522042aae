/*
 * Looks up nodes and reads their state, with a failed search giving an empty query instead of an
 * error. Searches start at the given root or else at the running scene, and the getters answer
 * with defaults when there is no node.
 */
#include "engine/testkit/NodeQuery.h"

#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/nodes/Scene.h"
#include "engine/stage/Stage.h"

namespace engine {

namespace {
Node* orScene(Node* root) { return root ? root : Stage::instance().runningScene(); }

// Tests a node before its children, so the root itself can be the match.
Node* depthFirst(Node* node, const std::function<bool(Node*)>& match) {
  if (!node) return nullptr;
  if (match(node)) return node;
  for (auto& child : node->children())
    if (Node* found = depthFirst(child.get(), match)) return found;
  return nullptr;
}
}  // namespace

NodeQuery NodeQuery::path(const std::string& path, Node* root) {
  Node* node = orScene(root);
  std::stringstream segments(path);
  std::string segment;
  // Each segment leads down from the node reached so far, and a miss ends the walk. "a//#7" asks
  // for child "a", skips the empty segment, then asks for tag 7. An empty path gives the starting
  // node.
  while (node && std::getline(segments, segment, '/')) {
    if (segment.empty()) continue;
    node = segment[0] == '#' ? node->childByTag(std::atoi(segment.c_str() + 1)) : node->childByName(segment);
  }
  return NodeQuery(node);
}

NodeQuery NodeQuery::tag(int tag, Node* root) {
  return NodeQuery(depthFirst(orScene(root), [tag](Node* n) { return n->tag() == tag; }));
}

NodeQuery NodeQuery::named(const std::string& name, Node* root) {
  return NodeQuery(depthFirst(orScene(root), [&name](Node* n) { return n->name() == name; }));
}

Rect2 NodeQuery::worldBox() const {
  if (!node_) return {};
  Size2 s = node_->contentSize();
  return node_->worldTransform().boundingBox({0, 0, s.w, s.h});
}

bool NodeQuery::visibleInTree() const { return node_ && node_->isVisibleInTree(); }

// A 0 can also mean that there is no node; exists() tells the two apart.
uint8_t NodeQuery::displayedOpacity() const { return node_ ? node_->displayedOpacity() : 0; }

Rgb NodeQuery::displayedColour() const { return node_ ? node_->displayedColour() : Rgb::black(); }

int NodeQuery::runningActionCount() const { return node_ ? node_->runningActionCount() : 0; }

}  // namespace engine
