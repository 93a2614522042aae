/*
 * Drives a text box on a running scene with simulated typing, keys and taps, then checks its text,
 * colours, focus and notices. The fixture's box appends each callback to a shared list as a name
 * and the text at that moment, so one comparison proves both order and content. Keyboard input
 * goes through a shared object that outlives a test, so hooks that capture a test's locals have to
 * be taken off before it ends.
 */
#include <gtest/gtest.h>

#include "Assets.h"
#include "Resources.h"
#include "engine/input/TextInput.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TextField.h"
#include "engine/stage/Stage.h"
#include "engine/testkit/Harness.h"

using namespace engine;

namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testres::useBuiltResources();
    h.writeFile("box.png", assets::png(30, 30, {255, 255, 255, 255}));
    scene = Scene::create();
    h.run(scene);
  }

  // As the registration scene builds its name box.
  TextField* nameBox() {
    TextField* f = TextField::create({400, 64}, "box.png");
    f->setFont("fonts/font_1_kokugl_1.15_rls.ttf", 48);
    f->setTextColour({0, 0, 0});
    f->setPlaceholder("最大８文字まで");
    f->setPlaceholderColour({128, 128, 128});
    f->setMaxLength(12);
    f->setInputMode(TextField::InputMode::Any);
    f->setReturnType(TextField::ReturnType::Done);
    f->setPosition(320, 480);
    // The name is captured by value because it ends with each pass of the loop. The callbacks are
    // in place before openInput, so the first notice, with empty text, is recorded too.
    for (auto* slot : {&f->onBegan, &f->onChanged, &f->onReturned, &f->onEnded}) {
      const char* name = slot == &f->onBegan ? "began" : slot == &f->onChanged ? "changed" : slot == &f->onReturned ? "returned" : "ended";
      *slot = [this, name](TextField& field) { events.push_back(std::string(name) + " " + field.text()); };
    }
    scene->add(f);
    f->openInput();
    return f;
  }

  Harness h;
  Scene* scene = nullptr;
  std::vector<std::string> events;
};

}  // namespace

TEST_F(TextFieldTest, TypesCutsDeletesAndReturns) {
  std::vector<Rect2> started;
  int stopped = 0;
  TextInput::shared().setPlatformHooks([&](const Rect2& box) { started.push_back(box); }, [&] { ++stopped; });
  TextField* f = nameBox();
  // The box is placed by its centre: 320 - 400 / 2 = 120 and 480 - 64 / 2 = 448.
  EXPECT_EQ(started, (std::vector<Rect2>{{120, 448, 400, 64}})) << "the IME learns where the box is";
  EXPECT_TRUE(f->editing());
  EXPECT_TRUE(TextInput::shared().active());
  EXPECT_EQ(f->label()->text(), "最大８文字まで");
  EXPECT_TRUE(f->caretShown());
  // The first frame has a dt of 0, so 31 frames make 30 x 1/60 = 0.5 s.
  h.step(31);
  EXPECT_FALSE(f->caretShown()) << "blinking";
  EXPECT_EQ(f->label()->textColour(), Rgb(128, 128, 128));

  h.typeText("あいうえおかきくけこさしすせ");  // 14: cut to 12
  h.step();
  EXPECT_EQ(f->text(), "あいうえおかきくけこさし");
  EXPECT_EQ(f->label()->textColour(), Rgb(0, 0, 0));
  h.typeText("そ");  // already full: nothing changes
  h.step();
  h.key(kKeyBackspace, true);
  h.key(kKeyBackspace, true);
  h.step();
  EXPECT_EQ(f->text(), "あいうえおかきくけこ");

  TextInput::shared().compose("にほ");
  EXPECT_EQ(f->composition(), "にほ");
  h.pressKey(kKeyBackspace);  // the IME's own
  EXPECT_EQ(f->text(), "あいうえおかきくけこ");
  // Committed text replaces the composition. Ten letters plus three would be 13, so only two of
  // them fit.
  h.typeText("日本語");
  h.step();
  EXPECT_EQ(f->composition(), "");
  EXPECT_EQ(f->text(), "あいうえおかきくけこ日本");

  h.pressKey(kKeyEnter);
  EXPECT_FALSE(f->editing());
  EXPECT_FALSE(TextInput::shared().active());
  EXPECT_EQ(h.stage().input().keyFocus(), nullptr);
  EXPECT_EQ(stopped, 1);
  // The hooks refer to locals of this test and must not outlive them.
  TextInput::shared().setPlatformHooks(nullptr, nullptr);
  h.typeText("x");  // nobody listens now
  h.step();
  // The letter typed into the full box and the backspace during composition leave no entry, and
  // the return is told before the end.
  EXPECT_EQ(events, (std::vector<std::string>{"began ", "changed あいうえおかきくけこさし",
                                              "changed あいうえおかきくけこさ", "changed あいうえおかきくけこ",
                                              "changed あいうえおかきくけこ日本", "returned あいうえおかきくけこ日本",
                                              "ended あいうえおかきくけこ日本"}));
}

TEST_F(TextFieldTest, ATapReopensAndLeavingTheStageEnds) {
  TextField* f = nameBox();
  f->setText("長すぎる名前を入力してみましたがどうでしょう");
  EXPECT_EQ(f->text(), "長すぎる名前を入力してみ") << "cut, without notices";
  h.pressKey(kKeyEnter);
  events.clear();

  // The box spans x from 120 to 520, so 560 misses it.
  h.tap({560, 480});  // outside
  EXPECT_FALSE(f->editing());
  h.tap({320, 480});
  EXPECT_TRUE(f->editing());
  f->setVisible(false);
  // Closes the input, so that the tap below would have to reopen it.
  h.pressKey(kKeyEnter);
  h.tap({320, 480});
  EXPECT_FALSE(f->editing()) << "a hidden box ignores taps";

  f->setVisible(true);
  f->openInput();
  f->detach();
  EXPECT_FALSE(TextInput::shared().active()) << "off stage, the input closes";
  EXPECT_EQ(events.back(), "ended 長すぎる名前を入力してみ");
  EXPECT_EQ(TextField::create({10, 10}, "missing.png"), nullptr);
}
