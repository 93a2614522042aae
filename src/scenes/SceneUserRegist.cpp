/*
 * Takes a new player from typing a name to having a registered user loaded, then hands over to the
 * choice of the starter. Control is a small state machine: buttons and server callbacks set
 * state_, and update() acts on it in a later frame, once no batch is running. The name window's
 * button starts a name check, a free name leads to the registration, and that leads to reading the
 * user. A failure returns to the name window, where registered_ and sentName_ decide which call
 * the next press makes.
 */
#include "scenes/SceneUserRegist.h"

#include "api/Api2.h"
#include "api/ApiCallType.h"
#include "data/GameStatus.h"
#include "data/Utility.h"
#include "engine/base/Log.h"
#include "engine/fx/RigLibrary.h"
#include "engine/nodes/ColourLayer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextField.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr const char* kSheets[][2] = {{"unit_faces.plist", "unit_faces.png"}, {"unit_frames.plist", "unit_frames.png"}};
constexpr engine::Size2 kNameWindowSize{512, 544};
constexpr engine::Size2 kNameFieldSize{400, 64};
constexpr engine::Size2 kMessageSize{512, 256};
constexpr float kNameTextDrop = 32;
constexpr float kNameTextMargin = 64;
constexpr float kNameFieldLift = 8;
constexpr float kNameButtonLift = 32;
constexpr float kNameFontSize = 48;
// Small enough for the explanation to end above the box.
constexpr uint16_t kNameTextSize = 21;
constexpr float kExplanationLift = 32;
constexpr int kExplanationWidth = 448;
constexpr uint16_t kExplanationTextSize = 20;
constexpr const char* kNameBox = "name_box.png";
constexpr const char* kNameFont = "fonts/font_1_kokugl_1.15_rls.ttf";
constexpr const char* kButton = "button_win_01_01.png";
constexpr const char* kButtonPressed = "button_win_01_02.png";

// A hidden layer as large as the design area, with its origin at the bottom left. Each step of the
// flow draws on its own one and shows it when its turn comes.
engine::Layer* stepLayer(engine::Size2 size) {
  engine::Layer* layer = engine::Layer::create();
  layer->setAnchor({0, 0});
  layer->setContentSize(size);
  layer->setPosition(0, 0);
  layer->setVisible(false);
  return layer;
}

}  // namespace

const char* const SceneUserRegist::kNameText =
    "-ユーザーネーム入力-\n\nユーザーネームを入力してください。\n\n※入力文字数は最大8文字までです。\n"
    "※以後ユーザーネームの変更はできませんので\n注意してください。\n※不適切なワードが入力されていた場合、\n"
    "予告なくユーザーネームを\n変更させていただきます。";
const char* const SceneUserRegist::kColourText =
    "-初期ユニット選択-\n\n初期ユニットの属性を選択してください。\n\n※各属性の特徴\n"
    "#{i17}（火属性ユニット）\n最も攻撃的な属性で突破力に\n優れています。\n\n#{i18}（草属性ユニット）\n"
    "やや攻撃寄りなバランスタイプの属性です。\n\n#{i19}（光属性ユニット）\n最も守備的な属性で均等な攻撃を\n"
    "おこないます。\n\n#{i20}（水属性ユニット）\nやや守備寄りなバランスタイプの属性です。\n\n"
    "左右スワイプで属性を切り替え\nタッチで決定となります。\n\n現れたクリスタルを数回タッチすると砕け\n"
    "初期ユニットが獲得できます。";
const char* const SceneUserRegist::kStarterText =
    "-初期ユニット獲得-\n\n#{i01}(1stユニット)と#{i02}(2ndユニット)を\n手に入れました。\n\n"
    "各#{i16}(ユニット)のフレームの色が\nその#{i16}の属性を表し\nフレーム上部にある小さな宝石は\n"
    "「魔力石」と呼ばれる\n攻撃をおこなうための\n魔法力を秘めた宝石です。\n\nこの魔力石の数で\n"
    "#{i16}のランクや攻撃力が決定され、\nランクには以下の3つが存在します。\n\n#{i01}(1stユニット)\n"
    "魔力石を1つだけ持つことができます。\n\n#{i02}(2ndユニット)\n魔力石を2つまで持つことができます。\n"
    "\n#{i03}(3rdユニット)\n魔力石を3つまで持つことができます。\n\nそれでは、手に入れた#{i16}を\n"
    "デッキにセットしましょう！";

engine::Scene* SceneUserRegist::createScene() { return sceneWith<SceneUserRegist>(); }

SceneUserRegist::~SceneUserRegist() {
  SoundManager::GetInstance()->UnLoadSE(SoundManager::SE_DECIDE);
  // The listener is taken out of the input before its RcPtr member lets it go, so the input isn't
  // left with a pointer to a dead listener.
  if (touchListener_) engine::Stage::instance().input().remove(touchListener_.get());
  // These give back what addLayers() kept or retained.
  SpriteRelease(backgroundPicture_);
  LayerRelease(background_);
  LayerRelease(design_);
  // Colours count from 1, so this covers 1 to 4 and drops the armature file of each starter
  // crystal.
  for (int colour = 1; colour <= kColours; ++colour)
    engine::RigLibrary::shared().removeFile(LotteryCrystal::armatureFileOf(LotteryCrystal::starterArmature(colour)));
}

// The layers come before the listener and the frame updates, so a failure to build them returns
// false with neither registered. The state is set before everyFrame(), so the first update finds
// the name entry waiting.
bool SceneUserRegist::init() {
  if (!SceneLayer::init()) return false;
  for (const auto& sheet : kSheets) engine::Stage::instance().frames().addSheet(sheet[0], sheet[1]);
  SoundManager::GetInstance()->PreLoadAllSE();
  addLayers();
  if (!background_ || !design_) return false;
  touchListener_ = engine::TouchListener::create();
  touchListener_->onBegan = [](const engine::Touch&) { return true; };
  engine::Stage::instance().input().addTouchListener(touchListener_.get(), this);
  name_.clear();
  state_ = REGIST_NAME_ENTRY;
  engine::Stage::instance().ticker().everyFrame(this);
  GameStatus::getInstance().TestUnitRecode();
  return true;
}

void SceneUserRegist::addLayers() {
  addMarginLayers();
  if ((background_ = engine::ColourLayer::create({0, 0, 0}, 255))) {
    ScreenSize::getInstance().setLayerRect(background_, ScreenSize::LAYER_SCREEN);
    keep(background_);
    backgroundPicture_ = picture("top_bg.png");
    // Held by this scene as well as by its parent, to match the SpriteRelease() in the destructor.
    backgroundPicture_->retain();
    backgroundPicture_->setPosition(background_->contentSize().w / 2, background_->contentSize().h / 2);
    background_->add(backgroundPicture_);
  }
  design_ = keep(layerOn(ScreenSize::LAYER_DESIGN));
  // Without the design layer there is no size for the step layers and nothing to hang them on;
  // init() sees the null and fails.
  if (!design_) return;
  const engine::Size2 size = design_->contentSize();
  nameLayer_ = stepLayer(size);
  colourLayer_ = stepLayer(size);
  resultLayer_ = stepLayer(size);
  design_->add(nameLayer_);
  design_->add(colourLayer_);
  design_->add(resultLayer_);
}

// Runs one step of the flow per frame. While the parent is hidden nothing advances, and while a
// batch is under way the frame goes to the network alone, so the states below are handled with the
// network idle.
void SceneUserRegist::update(float) {
  if (parent() && !parent()->isVisible()) return;
  if (apiManager_.getNetworkState() != NETWORK_IDLE) {
    apiManager_.DownloadUpdata(design_);
    return;
  }
  switch (state_) {
    case REGIST_NAME_ENTRY:
      NameEntry();
      state_ = REGIST_NAME_SHOWN;
      break;
    case REGIST_SEND:
      // Moved on before the call, so that a later idle frame doesn't send again and a state set by
      // a callback during the call isn't overwritten.
      state_ = REGIST_SENDING;
      sendRegistration();
      break;
    // Three idle frames pass through here after the user is loaded: the first two just step the
    // state, and the third opens the starter choice.
    case REGIST_REGISTERED: state_ = REGIST_WAIT_1; break;
    case REGIST_WAIT_1: state_ = REGIST_WAIT_2; break;
    case REGIST_WAIT_2:
      DeckSelect();
      state_ = REGIST_STARTER;
      break;
    // The remaining states wait for a button or a server callback to move them on.
    default: break;
  }
}

// --- dialogs

DialogLayer* SceneUserRegist::showMessage(engine::Node* parent, engine::Size2 size, const std::string& button,
                                          const std::string& text, std::function<void()> then) {
  DialogLayer* dialog = DialogLayer::create(true);
  if (!dialog) return nullptr;
  FlexibleWindow* window = dialog->makeTemplateDialog(parent, size, button, [then](int) {
    if (then) then();
  });
  if (!window) return nullptr;
  // A dialog whose button carries the flow must not close without it.
  if (then) dialog->setBackkeyClose(false);
  if (DecorateLabel* label = DecorateLabel::create()) {
    label->setAnchorPoint({0.5f, 0.5f});
    label->setHorizon(engine::HAlign::Centre);
    label->setWidth(kExplanationWidth);
    // The long explanations fit their tallest window only in a smaller text.
    if (size.h > kMessageSize.h) label->setTextSize(kExplanationTextSize);
    label->setPosition(window->contentSize().w / 2, window->contentSize().h / 2 + kExplanationLift);
    label->setText(text);
    window->add(label);
  }
  return dialog;
}

// Over the name window; once it closes, whatever closes it, the box takes the typing again.
void SceneUserRegist::showNameMessage(const std::string& text) {
  DialogLayer* dialog = showMessage(nameLayer_, kMessageSize, kOkButton, text);
  if (!dialog) return;
  dialog->setOnClose([this] {
    // The name layer may have been hidden by then, and the keyboard must not come up over a later
    // step.
    if (nameField_ && nameLayer_->isVisibleInTree()) nameField_->openInput();
  });
}

// --- the name

void SceneUserRegist::NameEntry() {
  nameLayer_->clearChildren();
  nameLayer_->setVisible(true);
  FlexibleWindow* window = FlexibleWindow::create();
  if (!window) return;
  window->setWindowSize(kNameWindowSize);
  window->setAnchor({0.5f, 0.5f});
  window->setPosition(nameLayer_->contentSize().w / 2, nameLayer_->contentSize().h / 2);
  nameLayer_->add(window);
  addNameWindowParts(window);
}

void SceneUserRegist::addNameWindowParts(engine::Node* window) {
  const engine::Size2 size = window->contentSize();
  if (DecorateLabel* text = DecorateLabel::create()) {
    text->setAnchorPoint({0.5f, 1});
    text->setHorizon(engine::HAlign::Centre);
    // For a window 512 wide this leaves 448 for the text, 32 on each side.
    text->setWidth(static_cast<int>(size.w - kNameTextMargin));
    text->setTextSize(kNameTextSize);
    text->setPosition(size.w / 2, size.h - kNameTextDrop);
    text->setText(kNameText);
    window->add(text);
  }
  if ((nameField_ = engine::TextField::create(kNameFieldSize, kNameBox))) {
    // Standing on its point, so that it clears the button below.
    nameField_->setAnchor({0.5f, 0});
    // A quarter of the height plus a small lift: 544 / 4 + 8 = 144 for the full window.
    nameField_->setPosition(size.w / 2, size.h / 4 + kNameFieldLift);
    nameField_->setFont(kNameFont, kNameFontSize);
    nameField_->setTextColour({0, 0, 0});
    nameField_->setPlaceholder(kPlaceholder);
    nameField_->setPlaceholderColour({128, 128, 128});
    // The field takes 12, more than the 8 a name may have, so a name that is too long reaches
    // pressNameButton() and is answered with a message instead of being cut off unnoticed.
    nameField_->setMaxLength(kNameFieldLength);
    nameField_->setReturnType(engine::TextField::ReturnType::Done);
    // Empty on the first visit; after a refused name the player finds it here to change.
    if (!name_.empty()) nameField_->setText(name_);
    window->add(nameField_);
    nameField_->openInput();
  }
  engine::Sprite* normal = picture(kButton);
  auto* button = engine::MenuButton::fromSprites(normal, picture(kButtonPressed), nullptr,
                                                 [this](engine::MenuButton*) { pressNameButton(); });
  button->setName("ok");
  if (engine::TextLabel* label = engine::TextLabel::create(kOkButton, DialogLayer::kFontPath, DialogLayer::kFontSize)) {
    label->setAnchor({0.5f, 0.5f});
    label->setTextColour({255, 255, 255});
    label->enableShadow({0, 0, 0, 255}, {1, -1});
    label->setHAlign(engine::HAlign::Centre);
    label->setPosition(button->contentSize().w / 2, button->contentSize().h / 2);
    button->add(label);
  }
  engine::Menu* menu = engine::Menu::create();
  menu->setName("menu");
  // Placed by the button's own height, so a taller picture raises the menu.
  menu->setPosition(size.w / 2, normal->contentSize().h + kNameButtonLift);
  menu->add(button);
  window->add(menu);
}

// Checks the typed name and picks the next server call. Lengths 1 to 8 pass; an empty or longer
// name gets a message and leaves name_ and state_ as they were.
void SceneUserRegist::pressNameButton() {
  // A second press is ignored while a batch runs, and also in the gap between choosing to send and
  // the update() that does it, when the network is still idle.
  if (apiManager_.getNetworkState() != NETWORK_IDLE || state_ == REGIST_SEND) return;
  // The keyboard goes, so the back key reaches the dialogs that follow; it
  // comes back when they close.
  if (nameField_) nameField_->closeInput();
  const std::string text = nameField_ ? nameField_->text() : "";
  const int length = Utility::UTF8Length(text);
  if (length == 0) {
    showNameMessage(kEmptyName);
    if (nameField_) nameField_->setPlaceholder(kPlaceholder);
    return;
  }
  if (length > kMaxNameLength) {
    showNameMessage(kLongName);
    return;
  }
  // Once registered the user only has to be read again; a registration whose
  // answer was lost is sent again as it was, since its name check would now
  // find the player's own name taken.
  if (registered_ || text == sentName_) {
    name_ = sentName_;
    state_ = REGIST_SEND;
    return;
  }
  name_ = text;
  ChackName();
}

// Starts a batch of a single call, with one handler for its end and one for its failure. The
// manager is reset first, so nothing of the previous batch is carried along. The callbacks hold
// `this`, and so belong to a manager that is a member of the same scene.
void SceneUserRegist::startBatch(int code, const std::string& first, void (SceneUserRegist::*onEnd)(),
                                 void (SceneUserRegist::*onError)()) {
  apiManager_.resetMember();
  apiManager_.addApiProcess(code, first, "");
  apiManager_.setDLEndCallback([this, onEnd] { (this->*onEnd)(); });
  apiManager_.setDLErrCallback([this, onError] { (this->*onError)(); });
}

void SceneUserRegist::ChackName() {
  startBatch(API_CHECK_NAME, name_, &SceneUserRegist::onNameChecked, &SceneUserRegist::onNameCheckFailed);
}

void SceneUserRegist::onNameCheckFailed() { showNameMessage(kFailureText); }

void SceneUserRegist::onNameChecked() {
  TableRows rows = Api2::readCheckName();
  const std::string taken = rows["0"]["name"];
  // An empty name in the answer means that it is free. The registration isn't sent from this
  // callback but by update(), when the network is idle.
  if (taken.empty()) {
    state_ = REGIST_SEND;
    return;
  }
  // Stored before the dialog, because NameEntry() fills the new field from name_.
  name_ = taken;
  showMessage(nameLayer_, kMessageSize, kOkButton, kNameTaken, [this] { NameEntry(); });
}

void SceneUserRegist::sendRegistration() {
  if (registered_) {
    startBatch(API_GET_USER, "", &SceneUserRegist::onUserLoaded, &SceneUserRegist::onRegistrationFailed);
    return;
  }
  // Noted before the call goes out, so that a lost answer can still be recognised when the same
  // name is pressed again.
  sentName_ = name_;
  startBatch(API_REGISTER_USER, name_, &SceneUserRegist::onRegistered, &SceneUserRegist::onRegistrationFailed);
}

void SceneUserRegist::onRegistered() {
  // Set before the user is read: if that read fails, the next attempt goes straight to it and
  // doesn't register twice.
  registered_ = true;
  startBatch(API_GET_USER, "", &SceneUserRegist::onUserLoaded, &SceneUserRegist::onRegistrationFailed);
}

void SceneUserRegist::onUserLoaded() {
  const TableRows user = Api2::readUser();
  // An answer without row "0" holds no user, so it is treated like a failed call although the call
  // itself ended well.
  if (user.find("0") == user.end()) {
    onRegistrationFailed();
    return;
  }
  GameStatus& game = GameStatus::getInstance();
  game.setUserMaster(user);
  engine::log("regist OK");
  if (nameField_) nameField_->closeInput();
  nameLayer_->setVisible(false);
  // Written after setUserMaster(), so the name just registered stands whatever the loaded row
  // held.
  game.playerStatus.name = name_;
  // From here update() counts its idle frames and then calls DeckSelect().
  state_ = REGIST_REGISTERED;
}

// The name window stays; its button tries again from the call that failed.
void SceneUserRegist::onRegistrationFailed() {
  // What was reached is kept. If the answer to registering "abc" was lost, pressing again with
  // "abc" sends the registration once more without a check; if just the reading of the user
  // failed, registered_ is true and the press repeats that read. Another name, before any success,
  // starts over with the name check.
  state_ = REGIST_NAME_SHOWN;
  showNameMessage(kFailureText);
}
