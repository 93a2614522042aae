/*
 * Checks the dialogs that installToolkitDialogs() puts behind RefusalDialog and ApiProgressView.
 * The fixture writes the pictures, runs a scene with a page layer and installs the dialogs; the
 * tests then open them through the two general interfaces and look for DialogLayer children on the
 * page. Closing takes effect over the following frames, so the tests step the harness before they
 * expect the page to be empty.
 */
#include "ui/ToolkitDialogs.h"

#include <gtest/gtest.h>

#include "UiAssets.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextLabel.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"

using engine::Vec2;

namespace {

class ToolkitDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uiassets::writeWindow(h);
    uiassets::writeDialogButton(h);
    h.writeFile("load_bar.png", assets::png(400, 16, {80, 200, 120, 255}));
    h.writeFile("load_bar_frame.png", assets::png(408, 24, {20, 20, 20, 255}));
    uiassets::useResources(h);
    scene = engine::Scene::create();
    h.run(scene);
    layer = engine::Layer::create();
    layer->setPosition(0, 96);
    layer->setName("page");
    scene->add(layer);
    installToolkitDialogs();
  }
  // The factory and the presenter are static and would outlive this fixture, so both are taken out
  // again.
  void TearDown() override {
    ApiProgressView::setFactory(nullptr);
    RefusalDialog::setPresenter(nullptr);
  }
  // The dialogs on the page, front-most last.
  std::vector<DialogLayer*> dialogs() const {
    std::vector<DialogLayer*> out;
    for (auto& c : layer->children())
      if (auto* d = dynamic_cast<DialogLayer*>(c.get())) out.push_back(d);
    return out;
  }
  FlexibleWindow* frameOf(DialogLayer* d) const {
    return static_cast<FlexibleWindow*>(d->windowLayer()->childByName("frame"));
  }

  engine::Harness h;
  engine::Scene* scene = nullptr;
  engine::Layer* layer = nullptr;
};

// Finds the nth DecorateLabel child, counting from 0. The count goes down only at children of that
// type, as && stops before nth-- for others: with nth 1 the first label is passed and the second
// returned. Null when there are too few.
DecorateLabel* decorated(engine::Node* parent, int nth) {
  for (auto& c : parent->children())
    if (auto* l = dynamic_cast<DecorateLabel*>(c.get()); l && nth-- == 0) return l;
  return nullptr;
}

}  // namespace

TEST_F(ToolkitDialogsTest, RefusalsPopAStandardDialogWithTheirMessage) {
  RefusalDialog::show({layer, "#{c02}コイン#{i34}が足りません", " O  K ", 256, 160});
  // Without a layer to stand on, no dialog appears, so the count below stays at 1.
  RefusalDialog::show({nullptr, "見えない", "OK", 256, 160});
  auto ds = dialogs();
  ASSERT_EQ(ds.size(), 1u);
  EXPECT_TRUE(ds[0]->animated());
  FlexibleWindow* window = frameOf(ds[0]);
  EXPECT_EQ(window->contentSize(), engine::Size2(512, 256));
  DecorateLabel* message = decorated(window, 0);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->position(), Vec2(256, 160));
  // In the plain text the colour tag disappears, while the icon tag leaves one "・" in its place.
  EXPECT_EQ(message->label()->text(), "コイン・が足りません");
  auto* button = ds[0]->menu()->children().at(0).get();
  EXPECT_EQ(static_cast<engine::TextLabel*>(button->children().back().get())->text(), " O  K ");
  // The dialog is animated, so it gets some frames before the tap and again before the page is
  // checked.
  h.step(8);
  // The bounding box is in the coordinates of the button's parent, so the parent converts its
  // centre to world coordinates.
  h.tap(button->parent()->toWorld(button->boundingBox().centre()));
  h.step(8);
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(ToolkitDialogsTest, TheProgressDialogShowsTheBarAndBothTexts) {
  auto view = ApiProgressView::open(layer);
  ASSERT_TRUE(view);
  auto* progress = static_cast<ApiProgressDialog*>(view.get());
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_FALSE(progress->dialog()->animated());
  FlexibleWindow* window = frameOf(progress->dialog());
  EXPECT_EQ(static_cast<engine::TextLabel*>(window->childByName("text"))->text(), "通信中...");
  // The bar picture is 400 wide, and 56 + 400 / 2 = 256, the x of the percent label.
  EXPECT_EQ(progress->bar()->position(), Vec2(56, 80));
  EXPECT_EQ(progress->bar()->scaleX(), 0);
  EXPECT_EQ(progress->percentLabel()->position(), Vec2(256, 80));
  EXPECT_EQ(progress->imageLabel()->position(), Vec2(256, 32));
  EXPECT_EQ(progress->imageLabel()->textSize(), 24);

  // The three setters are independent: the scale does not write the percent text, so a caller sets
  // both.
  view->setBarScale(0.4f);
  view->setPercentText("40％");
  view->setImageText("画像取得中（50％）");
  EXPECT_EQ(progress->bar()->scaleX(), 0.4f);
  EXPECT_EQ(progress->percentLabel()->label()->text(), "40％");
  EXPECT_EQ(progress->imageLabel()->label()->text(), "画像取得中（50％）");
  view->close();
  h.step(2);
  EXPECT_TRUE(dialogs().empty());
}

TEST_F(ToolkitDialogsTest, TheProgressViewOutlivesADialogThatClosedItself) {
  auto view = ApiProgressView::open(layer);
  // Hiding the page makes the dialog close itself within the next frames, without a close() from
  // the view.
  layer->setVisible(false);
  h.step(3);
  EXPECT_TRUE(dialogs().empty());
  // The caller still owns the view and may not know that the dialog has gone, so late updates and
  // close() have to go through without it.
  view->setBarScale(1);
  view->setPercentText("100％");
  view->close();
  h.step(2);
  EXPECT_EQ(ApiProgressView::open(nullptr), nullptr);
}
