#pragma once
// The runner's "通信中..." dialog: a 512 x 256 template window without
// buttons, the bar in its frame, the batch percentage and the image
// download text. It holds its nodes, so it stays usable whatever closes the
// dialog first (a hidden screen closes it by itself).
#include <memory>
#include <string>

#include "api/ApiProgressView.h"
#include "engine/base/RcPtr.h"
#include "engine/nodes/Node.h"

class DecorateLabel;
class DialogLayer;

class ApiProgressDialog : public ApiProgressView {
 public:
  // Null without a parent.
  static std::unique_ptr<ApiProgressDialog> open(engine::Node* parent);
  // Out of line, so that users need not see the node classes held below.
  ~ApiProgressDialog() override;

  void setBarScale(float scale) override;
  void setPercentText(const std::string& text) override;
  void setImageText(const std::string& text) override;
  void close() override;

  DialogLayer* dialog() const { return dialog_.get(); }
  engine::Node* bar() const { return bar_.get(); }
  DecorateLabel* percentLabel() const { return percent_.get(); }
  DecorateLabel* imageLabel() const { return image_.get(); }

 private:
  engine::RcPtr<DialogLayer> dialog_;
  engine::RcPtr<engine::Node> bar_;
  engine::RcPtr<DecorateLabel> percent_;
  engine::RcPtr<DecorateLabel> image_;
};
