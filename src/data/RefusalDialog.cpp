/*
 * Keeps the presenter in a function-local static, created on first use, and forwards each request
 * to it.
 */
#include "data/RefusalDialog.h"

namespace {

RefusalDialog::Presenter& presenter() {
  static RefusalDialog::Presenter p;
  return p;
}

}  // namespace

void RefusalDialog::setPresenter(Presenter p) { presenter() = std::move(p); }

void RefusalDialog::show(const Request& request) {
  if (presenter()) presenter()(request);
}
