/*
 * Keeps one dialog factory in a function-local static, built on first use; open returns null while
 * none is set.
 */
#include "api/ApiProgressView.h"

namespace {

ApiProgressView::Factory& factory() {
  static ApiProgressView::Factory instance;
  return instance;
}

}  // namespace

void ApiProgressView::setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<ApiProgressView> ApiProgressView::open(engine::Layer* parent) {
  return factory() ? factory()(parent) : nullptr;
}
