/*
 * Runs a menu page whose four rows lead to the notices, a picture book of units, the help texts
 * and the title scene. ModeChange is the switch: it hides the four panels, then empties the chosen
 * one and rebuilds it from the game's tables, so pointers to a panel's children last only until
 * its next rebuild. In the book, a tap on a page is matched against the unit sprites, showDetail
 * fills the upper window and stores the selected id, and OpenUnitinfo opens the full view for that
 * id. The touch listener of that view is owned by the page and must leave the input hub before it
 * is replaced or the page ends.
 */
#include "scenes/SceneEtcMenu.h"

#include <string>
#include <vector>

#include "data/GameStatus.h"
#include "data/UnitData.h"
#include "data/Utility.h"
#include "engine/act/Act.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TextLabel.h"
#include "engine/stage/Stage.h"
#include "scenes/SceneTitle.h"
#include "ui/DecorateLabel.h"
#include "ui/DialogLayer.h"
#include "ui/FlexibleWindow.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/ScreenSize.h"
#include "ui/SoundManager.h"

namespace {

constexpr const char* kSheets[][2] = {{"unit_faces.plist", "unit_faces.png"}, {"unit_frames.plist", "unit_frames.png"}};
constexpr const char* kRowButton = "button_menu_01.png";
constexpr const char* kRowButtonPressed = "button_menu_02.png";
constexpr const char* kBlankFace = "unit_face_00000.png";
constexpr engine::Vec2 kBottomLeft{0, 0};
constexpr engine::Vec2 kTopLeft{0, 1};
constexpr engine::Vec2 kMiddleTop{0.5f, 1};
constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
// The menu panel is the root less the frames that overlap it.
constexpr float kMenuPanelCut = 95;
// The book and help panels reach over the title frame.
constexpr float kTallPanelExtra = 112;
constexpr engine::Size2 kMenuPage{640, 512};
constexpr float kRowX = 48;
constexpr float kRowLift = 16;
constexpr engine::Size2 kTextWindow{576, 704};
constexpr float kTextInset = 32;
constexpr int kTextMargin = 80;
constexpr float kHelpClipCut = 128;
constexpr float kHelpClipLift = 96;
constexpr int kArrowZ = 50;
constexpr float kArrowY = 238;
constexpr float kArrowTravel = 16;
constexpr double kArrowTime = 1.0;
constexpr double kArrowEaseRate = 2;
constexpr float kSlotLift = -64;
constexpr engine::Size2 kMedal{96, 96};
constexpr engine::Rgb kEnabledTint{255, 255, 255};
constexpr engine::Rgb kDisabledTint{128, 128, 128};

// The rows stand 128 apart, from 400 down to 16, so the four of them fill the 512 height of
// kMenuPage. A fifth row needs a taller page and new y values.
struct MenuEntry {
  const char* label;
  float y;
  int mode;
};
constexpr MenuEntry kMenuEntries[] = {{"お知らせ", 400, SceneEtcMenu::MODE_NOTICE},
                                      {"図鑑", 272, SceneEtcMenu::MODE_BOOK},
                                      {"ヘルプ", 144, SceneEtcMenu::MODE_HELP},
                                      {"タイトルへ戻る", 16, SceneEtcMenu::MODE_TITLE}};

void loadSheets() {
  for (const auto& sheet : kSheets) engine::Stage::instance().frames().addSheet(sheet[0], sheet[1]);
}

// A sheet frame or a file; an empty sprite when there is neither, so the
// page keeps its shape.
engine::Sprite* picture(const std::string& name) {
  engine::Sprite* sprite = engine::Sprite::createNamed(name);
  return sprite ? sprite : engine::Sprite::create();
}

// Returns the node with its own type, so creating, placing and storing fit in one expression. The
// parent comes first because many positions are counted in its space.
template <class T>
T* placed(engine::Node* parent, T* node, engine::Vec2 anchor, engine::Vec2 at, int z = 0) {
  node->setAnchor(anchor);
  node->setPosition(at);
  parent->add(node, z);
  return node;
}

DecorateLabel* label(engine::Node* parent, engine::Vec2 anchor, engine::Vec2 at, const std::string& text) {
  DecorateLabel* label = DecorateLabel::create();
  label->setAnchorPoint(anchor);
  label->setPosition(at);
  label->setText(text);
  parent->add(label);
  return label;
}

// A left-aligned text that wraps inside a text window.
DecorateLabel* windowText(const std::string& text, float windowWidth) {
  DecorateLabel* label = DecorateLabel::create();
  label->setAnchorPoint(kTopLeft);
  label->setHorizon(engine::HAlign::Left);
  // The margin covers both sides together: a window 576 wide gives lines of 496. The width has to
  // be set for the text to wrap, and openHelp relies on the wrapped height.
  label->setWidth(static_cast<int>(windowWidth) - kTextMargin);
  label->setText(text);
  return label;
}

// The clip has the same size as the list, so pages that are scrolled out of the list's area are
// cut off instead of showing over the rest of the panel.
PageAndScrollLayer* clippedList(engine::Node* parent, engine::Size2 size, engine::Vec2 at) {
  PageAndScrollLayer* list = PageAndScrollLayer::create();
  list->setContentSize(size);
  list->setPosition(at);
  list->setCascadeOpacity(true);
  list->setClippingRect(size);
  parent->add(list);
  return list;
}

// Pulled `travel` back towards the centre, then eased outwards again.
void bounce(engine::Sprite* arrow, float outwards) {
  using namespace engine::act;
  // Each round jumps 16 inwards and then moves 16 outwards, so it ends where it began and the
  // arrow does not drift. The right arrow at x 614 jumps to 598 and eases back to 614; the left
  // one, with outwards -1, goes from 26 to 42 and back.
  arrow->run(repeatForever(sequence({call([arrow, outwards] {
                                       arrow->setOpacity(255);
                                       const engine::Vec2 p = arrow->position();
                                       arrow->setPosition(p.x - outwards * kArrowTravel, p.y);
                                     }),
                                     easeOut(moveBy(kArrowTime, {outwards * kArrowTravel, 0}), kArrowEaseRate)})));
}

// The unit's state; an id beyond the states reads as unseen.
int bookState(int unitId) { return GameStatus::getInstance().getUnitRecode(unitId); }

// Squared lengths are compared, which saves the square root, and a move of exactly the slop still
// passes. Just the start and the current point count, so a finger that wandered off and came back
// is still within.
bool movedWithin(const engine::Touch& touch, float slop) {
  const engine::Vec2 moved = touch.viewLocation - touch.viewStart;
  return moved.x * moved.x + moved.y * moved.y <= slop * slop;
}

// The point is converted into the sprite's own space, so the position of the scrolled page is
// already accounted for. The lower edges belong to the sprite and the upper ones do not, so a
// touch on the border of two adjoining medals hits one of them.
bool inside(const engine::Sprite* sprite, engine::Vec2 world) {
  const engine::Vec2 local = sprite->toLocal(world);
  const engine::Size2 size = sprite->contentSize();
  return local.x >= 0 && local.x < size.w && local.y >= 0 && local.y < size.h;
}

}  // namespace

// Slots count from 0, six to a row, left to right and then downwards. Slot 7 is the second of the
// second row: x = 96 + 96 = 192 and y = 544 - 96 = 448.
engine::Vec2 SceneEtcMenu::bookSlot(int k) {
  return {96.0f + 96.0f * static_cast<float>(k % 6), 544.0f - 96.0f * static_cast<float>(k / 6)};
}

SceneEtcMenu::SceneEtcMenu(engine::Vec2 origin) {
  engine::log("SceneEtcMenu:Const");
  loadSheets();
  const engine::Rect2 main = ScreenSize::getInstance().getRect(ScreenSize::LAYER_MAIN);
  root_ = engine::Layer::create();
  root_->retain();
  root_->setContentSize({main.w, main.h});
  root_->setPosition(origin);
  root_->setCascadeOpacity(true);
  addFrames();
  const engine::Size2 rootSize = root_->contentSize();
  menuPanel_ = panel({rootSize.w, rootSize.h - kMenuPanelCut});
  // Needs menuPanel_, whose size it reads. The three panels made after it stay empty until
  // ModeChange fills them.
  addMenu();
  noticePanel_ = panel({rootSize.w, rootSize.h - kMenuPanelCut});
  bookPanel_ = panel({rootSize.w, rootSize.h + kTallPanelExtra});
  helpPanel_ = panel({rootSize.w, rootSize.h + kTallPanelExtra});
  selectedUnitId_ = 0;
  Reflesh();
}

SceneEtcMenu::~SceneEtcMenu() {
  // The listener's callback captures this page, so it has to be out of the input hub before the
  // page is gone.
  if (detailListener_) engine::Stage::instance().input().remove(detailListener_.get());
  ReleaseLayer(root_);
}

engine::Layer* SceneEtcMenu::panel(engine::Size2 size) {
  engine::Layer* layer = engine::Layer::create();
  layer->setCascadeOpacity(true);
  layer->setContentSize(size);
  layer->setPosition(0, kPanelLift);
  root_->add(layer);
  return layer;
}

void SceneEtcMenu::addFrames() {
  const float rootHeight = root_->contentSize().h;
  titleFrame_ = picture("frame_title.png");
  placed(root_, titleFrame_, kBottomLeft, {0, rootHeight - titleFrame_->contentSize().h});
  titleLabel_ = label(titleFrame_, kMiddleTop, {320, kLabelLift}, kTitle);
  marqueeFrame_ = placed(root_, picture("frame_marquee.png"), kBottomLeft, kBottomLeft);
  marqueeLabel_ = label(marqueeFrame_, kMiddleTop, {marqueeFrame_->contentSize().w / 2, kLabelLift}, "");
}

void SceneEtcMenu::addMenu() {
  menuList_ = clippedList(menuPanel_, menuPanel_->contentSize(), kBottomLeft);
  engine::Layer* page = engine::Layer::create();
  page->setContentSize(kMenuPage);
  menuList_->addPageLayer(page);
  for (const MenuEntry& entry : kMenuEntries) {
    const int mode = entry.mode;
    menuList_->addButton(kRowButton, kRowButtonPressed, entry.label, {kRowX, entry.y}, [this, mode] { ModeChange(mode); });
  }
}

void SceneEtcMenu::setParent(engine::Node* node, int z) { node->add(root_, z); }

void SceneEtcMenu::setDisplay(bool on) {
  displayed_ = on;
  root_->setVisible(on);
  if (on) remove_ = false;
}

void SceneEtcMenu::Reflesh() {
  ModeChange(MODE_MENU);
  // The marquee text is refreshed here and not in ModeChange, so moving between the panels leaves
  // the old text until the next Reflesh.
  marqueeLabel_->setText(Utility::getPlayerUnitInfoString());
}

// The mode is stored before the work starts. An unknown mode is stored too, and leaves all four
// panels hidden.
void SceneEtcMenu::ModeChange(int mode) {
  mode_ = mode;
  for (engine::Layer* p : {menuPanel_, noticePanel_, bookPanel_, helpPanel_}) p->setVisible(false);
  // Without the clearing, each visit would lay another list over the earlier one. Clearing also
  // makes the panel show the tables as they are now.
  auto rebuild = [](engine::Layer* p) {
    p->clearChildren();
    p->setVisible(true);
  };
  switch (mode) {
    case MODE_MENU: menuPanel_->setVisible(true); break;
    case MODE_NOTICE:
      rebuild(noticePanel_);
      InfomationInit();
      break;
    case MODE_BOOK:
      rebuild(bookPanel_);
      PictorialInit();
      break;
    case MODE_HELP:
      rebuild(helpPanel_);
      HelpInit();
      break;
    case MODE_TITLE:
      // All four panels were hidden above, so the menu is put back to keep the page from standing
      // empty while the title scene takes over.
      menuPanel_->setVisible(true);
      SoundManager::GetInstance()->StopBGM();
      engine::Stage::instance().replace(SceneTitle::createScene());
      break;
    default: break;
  }
}

// --- notices and help

PageAndScrollLayer* SceneEtcMenu::buildList(engine::Node* parent, const std::vector<std::string>& titles,
                                            void (SceneEtcMenu::*onRow)(int)) {
  // The size comes from the menu panel even when the parent is the taller help panel, so both
  // kinds of list get the same visible area.
  PageAndScrollLayer* list = clippedList(parent, menuPanel_->contentSize(), kBottomLeft);
  const int n = static_cast<int>(titles.size());
  engine::Layer* page = engine::Layer::create();
  page->setContentSize({list->contentSize().w, kRowSpacing * static_cast<float>(n)});
  list->addPageLayer(page);
  const float pageHeight = page->contentSize().h;
  // The offset counts down from the top of a page that is n rows high, so the last row ends at y =
  // kRowLift (16) for any n. With no titles the page has height 0 and gets no buttons.
  for (int i = 0; i < n; ++i) {
    // The first row at the top.
    const engine::Vec2 at{kRowX, pageHeight + kRowLift - kRowSpacing * static_cast<float>(i + 1)};
    // The row number is captured by value and later used as an index into the table, so the titles
    // must be passed in table order.
    list->addButton(kRowButton, kRowButtonPressed, titles[i], at, [this, onRow, i] { (this->*onRow)(i); });
  }
  return list;
}

void SceneEtcMenu::InfomationInit() {
  std::vector<std::string> titles;
  for (const auto& notice : GameStatus::getInstance().noticeTable) titles.push_back(notice.title);
  noticeList_ = buildList(noticePanel_, titles, &SceneEtcMenu::openNotice);
}

void SceneEtcMenu::HelpInit() {
  std::vector<std::string> titles;
  for (const auto& help : GameStatus::getInstance().helpTable) titles.push_back(help.title);
  helpList_ = buildList(helpPanel_, titles, &SceneEtcMenu::openHelp);
}

void SceneEtcMenu::openNotice(int row) {
  const auto& notices = GameStatus::getInstance().noticeTable;
  // The row was fixed when the list was built, while the table is read at the tap, so the index is
  // checked again.
  if (row < 0 || row >= static_cast<int>(notices.size())) return;
  DialogLayer* dialog = DialogLayer::create(true);
  // The dialog hangs on the root and not on the notice panel, so it is not among the children
  // cleared when a deletion rebuilds that panel. The number passed to the callback is the button's
  // place in the list: 1 is the delete button, and other values change nothing.
  FlexibleWindow* window = dialog->makeTemplateDialog(root_, kTextWindow, std::vector<std::string>{kOkButton, kDeleteButton},
                                                      [this, row](int button) {
                                                        if (button == 1) deleteNotice(row);
                                                      });
  if (!window) return;
  DecorateLabel* text = windowText(notices[row].description, window->contentSize().w);
  placed(window, text, kBottomLeft, {kTextInset, window->contentSize().h - kTextInset});
}

void SceneEtcMenu::deleteNotice(int row) {
  auto& notices = GameStatus::getInstance().noticeTable;
  if (row < static_cast<int>(notices.size())) notices.erase(notices.begin() + row);
  // Erasing moves the later notices up by one: with row 1 gone, the old row 2 becomes row 1. The
  // buttons still hold the old numbers, so the list has to be rebuilt at once.
  ModeChange(MODE_NOTICE);
}

void SceneEtcMenu::openHelp(int row) {
  const auto& help = GameStatus::getInstance().helpTable;
  if (row < 0 || row >= static_cast<int>(help.size())) return;
  DialogLayer* dialog = DialogLayer::create(true);
  FlexibleWindow* window = dialog->makeTemplateDialog(root_, kTextWindow, kOkButton, [](int) {});
  if (!window) return;
  const engine::Size2 size = window->contentSize();
  PageAndScrollLayer* scroller = PageAndScrollLayer::create();
  scroller->setContentSize(size);
  scroller->setPosition(0, kHelpClipLift);
  // For a window 704 high the clip is 576 high and starts at 96, so it ends at 672. That keeps 96
  // free below for the button and 32 above.
  scroller->setClippingRect(engine::Size2{size.w, size.h - kHelpClipCut});
  window->add(scroller);
  DecorateLabel* text = windowText(help[row].description, size.w);
  // Measured after the text and its width are set, since the wrapping decides the height. The page
  // takes this height, so scrolling can reach the whole text; without an inner label it is 0.
  const float textHeight = text->label() ? text->label()->contentSize().h : 0;
  engine::Layer* page = engine::Layer::create();
  page->setContentSize({size.w, textHeight});
  placed(page, text, kBottomLeft, {kTextInset, textHeight});
  scroller->addPageLayer(page);
}

// --- the picture book

void SceneEtcMenu::PictorialInit() {
  loadSheets();
  addBookArrows();
  addBookDetail();
  // Must follow addBookDetail, because the height left for the pages depends on the detail window.
  addBookPages();
}

// The arrows are added before the pages, so the raised z is what keeps them in front.
void SceneEtcMenu::addBookArrows() {
  bounce(placed(bookPanel_, picture("icon_next_01.png"), kMiddle, {614, kArrowY}, kArrowZ), 1);
  bounce(placed(bookPanel_, picture("icon_next_02.png"), kMiddle, {26, kArrowY}, kArrowZ), -1);
}

void SceneEtcMenu::addBookDetail() {
  detailWindow_ = picture("window_unit_info.png");
  placed(bookPanel_, detailWindow_, kBottomLeft,
         {0, bookPanel_->contentSize().h - detailWindow_->contentSize().h});
  detailFace_ = placed(detailWindow_, picture(kBlankFace), kMiddle, {64, 208});
  detailName_ = label(detailWindow_, kTopLeft, {112, 248}, "");
  detailDescription_ = DecorateLabel::create();
  detailDescription_->setWidth(496);
  placed(detailWindow_, detailDescription_, kBottomLeft, {112, 208});

  engine::Menu* menu = placed(detailWindow_, engine::Menu::create(), kBottomLeft, kBottomLeft);
  detailButton_ = engine::MenuButton::fromSprites(picture("button_win_01_01.png"), picture("button_win_01_02.png"),
                                                  nullptr, [this](engine::MenuButton*) { OpenUnitinfo(); });
  detailButton_->setPosition(320, 40);
  menu->add(detailButton_);
  label(detailButton_, kBottomLeft, {34, 10}, kDetailButton);
  // Nothing is chosen yet.
  detailButton_->setEnabled(false);
  detailButton_->setColour(kDisabledTint);
  // A rebuilt book starts without a selection. Zero can stand for none because the book's unit ids
  // start at 1.
  selectedUnitId_ = 0;
}

void SceneEtcMenu::addBookPages() {
  const engine::Size2 size{bookPanel_->contentSize().w, bookPanel_->contentSize().h - detailWindow_->contentSize().h};
  bookPages_ = clippedList(bookPanel_, size, kBottomLeft);
  const int count = static_cast<int>(UnitData::getInstance().unitTable.size());
  // Indexed directly by unit id, so entry 0 stays null. Assigning afresh also drops the pointers
  // to sprites that went away when the panel was cleared.
  bookSprites_.assign(static_cast<size_t>(count > 0 ? count : 0), nullptr);
  // The comparison includes the quotient itself, so there is at least one page, even for an empty
  // unit table.
  for (int p = 0; p <= count / kUnitsPerBookPage; ++p) {
    engine::Layer* page = engine::Layer::create();
    page->setContentSize(size);
    engine::Sprite* window = placed(page, picture("window_deck_zukan.png"), kBottomLeft, {0, 32});
    placed(window, picture("deck_txt_15.png"), kMiddle, {22, 416});
    // Ids start at 1 on the first page, and the second bound stops the last page at id count - 1,
    // the final row of the table.
    for (int u = kUnitsPerBookPage * p + 1; u <= kUnitsPerBookPage * (p + 1) && u < count; ++u) {
      engine::Sprite* sprite = nullptr;
      if (bookState(u) != GameStatus::RECODE_UNSEEN) {
        sprite = engine::Sprite::create();
        // A bare sprite has no picture to take a size from. The tap test measures the content
        // size, so without this line a known unit could not be hit.
        sprite->setContentSize(kMedal);
        UnitData::getInstance().DrawUnitMedal(sprite, kBottomLeft, u, false);
      } else {
        sprite = picture(kBlankFace);
      }
      // Takes the id back to a slot counted from 0: the first unit of any page lands in slot 0.
      // The added lift of -64 then puts its centre at y = 480.
      const engine::Vec2 slot = bookSlot(u - kUnitsPerBookPage * p - 1);
      placed(page, sprite, kMiddle, {slot.x, slot.y + kSlotLift});
      bookSprites_[static_cast<size_t>(u)] = sprite;
    }
    bookPages_->addPageLayer(page);
  }
  // One callback serves the whole list instead of a button for each unit, so onBookTap has to find
  // the unit by position.
  bookPages_->setCallbackTapAction([this](const engine::Touch* touch) {
    if (touch) onBookTap(*touch);
  });
}

// Ids outside the table give null, and so does any id before the book is first opened, because the
// vector is still empty then.
engine::Sprite* SceneEtcMenu::bookSprite(int unitId) const {
  if (unitId < 0 || unitId >= static_cast<int>(bookSprites_.size())) return nullptr;
  return bookSprites_[static_cast<size_t>(unitId)];
}

// A finger that moved further than the slop is treated as a swipe and selects nothing. The scan
// then passes over hidden sprites and unseen units, so a blank face gives no reaction, and the
// first hit ends the search.
void SceneEtcMenu::onBookTap(const engine::Touch& touch) {
  if (!movedWithin(touch, kBookTapSlop)) return;
  for (size_t u = 1; u < bookSprites_.size(); ++u) {
    engine::Sprite* sprite = bookSprites_[u];
    if (!sprite || !sprite->isVisibleInTree()) continue;
    if (bookState(static_cast<int>(u)) == GameStatus::RECODE_UNSEEN) continue;
    if (!inside(sprite, touch.location)) continue;
    showDetail(static_cast<int>(u));
    return;
  }
}

void SceneEtcMenu::showDetail(int unitId) {
  const UnitData& units = UnitData::getInstance();
  units.DrawUnitMedal(detailFace_, kBottomLeft, unitId, false);
  const UnitData::UnitStatus2& row = units.getUnitStatus(unitId);
  detailName_->setText(row.name);
  detailDescription_->setText(row.description);
  selectedUnitId_ = unitId;
  // A unit that was met but not released in detail still shows its name and text, and it becomes
  // the selected one. Its button stays disabled and grey.
  const bool released = bookState(unitId) == GameStatus::RECODE_DETAIL;
  detailButton_->setEnabled(released);
  detailButton_->setColour(released ? kEnabledTint : kDisabledTint);
}

void SceneEtcMenu::OpenUnitinfo() {
  if (selectedUnitId_ == 0) return;
  DialogLayer* dialog = DialogLayer::create(false);
  dialog->setOverlayLayer(root_);
  dialog->setBackkeyClose(true);
  const engine::Rect2 design = ScreenSize::getInstance().getRect(ScreenSize::LAYER_DESIGN);
  engine::Layer* content = engine::Layer::create();
  content->setContentSize({design.w, design.h});
  content->setPosition(design.x, design.y);
  dialog->addNodeBGLayer(content);

  engine::InputHub& input = engine::Stage::instance().input();
  // The previous listener may still be registered, for example when the back key closed the dialog
  // without running closeUnitinfo. It must leave the hub before the assignment below lets go of
  // it, since the hub was given a plain pointer.
  if (detailListener_) input.remove(detailListener_.get());
  detailListener_ = engine::TouchListener::create();
  detailListener_->setSwallow(true);
  detailListener_->onBegan = [](const engine::Touch&) { return true; };
  // Whichever touch ends first closes the view, wherever it lies. The dialog is captured instead
  // of being kept in a member, so the page holds no pointer to a closed dialog.
  detailListener_->onEnded = [this, dialog](const engine::Touch&) { closeUnitinfo(dialog); };
  input.addTouchListener(detailListener_.get(), content);
  UnitData::getInstance().DrawUnitStatusView(content, selectedUnitId_);
}

void SceneEtcMenu::closeUnitinfo(DialogLayer* dialog) {
  dialog->CloseDialog();
  // Kept until the next detail or the page's end: this runs inside its own callback.
  engine::Stage::instance().input().remove(detailListener_.get());
}
