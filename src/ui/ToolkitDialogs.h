#pragma once
// Installs the toolkit's dialogs behind the seams the lower layers leave:
// the runner's progress dialog and the refusals of the spending checks. The
// application calls it once at start. Header only: the toolkit library sits
// below both, so only the code that links them all compiles this.
#include "api/ApiProgressView.h"
#include "data/RefusalDialog.h"
#include "engine/nodes/Layer.h"
#include "ui/ApiProgressDialog.h"
#include "ui/MessageDialog.h"

inline void installToolkitDialogs() {
  ApiProgressView::setFactory(
      [](engine::Layer* parent) -> std::unique_ptr<ApiProgressView> { return ApiProgressDialog::open(parent); });
  RefusalDialog::setPresenter([](const RefusalDialog::Request& r) {
    MessageDialog::show(r.parent, {RefusalDialog::kWidth, RefusalDialog::kHeight}, r.message, r.button,
                        {r.labelX, r.labelY});
  });
}
