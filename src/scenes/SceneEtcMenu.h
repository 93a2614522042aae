#pragma once
// The hub's "other" page: a menu of four entries leading to the operators'
// notices, the picture book, the help pages and back to the title. The
// lists are rebuilt from the game status each time their mode is entered;
// deleting a notice is local only, the next hub start brings it back.
#include <string>
#include <vector>

#include "engine/base/RcPtr.h"
#include "engine/base/Size2.h"
#include "engine/base/Vec2.h"
#include "engine/input/TouchListener.h"
#include "scenes/HubPage.h"

namespace engine {
class Layer;
class MenuButton;
class Node;
class Sprite;
}  // namespace engine
class DecorateLabel;
class DialogLayer;
class PageAndScrollLayer;

class SceneEtcMenu : public HubPage {
 public:
  static constexpr int MODE_MENU = 0;
  static constexpr int MODE_NOTICE = 1;
  static constexpr int MODE_BOOK = 2;
  static constexpr int MODE_HELP = 3;
  static constexpr int MODE_TITLE = 4;
  static constexpr int kBookSlots = 36;
  static constexpr int kUnitsPerBookPage = 30;
  // The picture book's tap tolerance, in view coordinates.
  static constexpr float kBookTapSlop = 48;
  static constexpr float kRowSpacing = 128;
  static constexpr const char* kTitle = "その他";
  static constexpr const char* kDetailButton = "詳　細";
  static constexpr const char* kOkButton = "O　K";
  static constexpr const char* kDeleteButton = "削　除";

  // Slot k of the picture book's six by six grid, filled row by row.
  static engine::Vec2 bookSlot(int k);

  explicit SceneEtcMenu(engine::Vec2 origin);
  ~SceneEtcMenu() override;

  void setParent(engine::Node* node, int z) override;
  void setDisplay(bool on) override;
  void update(float) override {}
  void onTouchBegan(const engine::Touch&) override {}
  void onTouchMoved(const engine::Touch&) override {}
  void onTouchEnded(const engine::Touch&) override {}
  void onTouchCancelled(const engine::Touch&) override {}
  void ModeChange(int mode) override;
  void Reflesh() override;
  void BackKey() override { Reflesh(); }

  void InfomationInit();
  void PictorialInit();
  void HelpInit();
  void OpenUnitinfo();

  int mode() const { return mode_; }
  int selectedUnitId() const { return selectedUnitId_; }
  bool displayed() const { return displayed_; }
  engine::Layer* rootLayer() const { return root_; }
  engine::Layer* menuPanel() const { return menuPanel_; }
  engine::Layer* noticePanel() const { return noticePanel_; }
  engine::Layer* bookPanel() const { return bookPanel_; }
  engine::Layer* helpPanel() const { return helpPanel_; }
  PageAndScrollLayer* menuList() const { return menuList_; }
  PageAndScrollLayer* noticeList() const { return noticeList_; }
  PageAndScrollLayer* bookPages() const { return bookPages_; }
  PageAndScrollLayer* helpList() const { return helpList_; }
  // The picture book's sprite of a unit id, null when it is not drawn.
  engine::Sprite* bookSprite(int unitId) const;
  engine::Sprite* detailFace() const { return detailFace_; }
  DecorateLabel* detailName() const { return detailName_; }
  DecorateLabel* detailDescription() const { return detailDescription_; }
  engine::MenuButton* detailButton() const { return detailButton_; }
  DecorateLabel* marqueeLabel() const { return marqueeLabel_; }

 private:
  static constexpr int kLabelLift = 40;
  static constexpr int kPanelLift = 48;

  engine::Layer* panel(engine::Size2 size);
  void addFrames();
  void addMenu();
  // A clipped list of labelled buttons on one page, the first at the top.
  PageAndScrollLayer* buildList(engine::Node* panel, const std::vector<std::string>& titles,
                                void (SceneEtcMenu::*onRow)(int));
  void openNotice(int row);
  void openHelp(int row);
  void deleteNotice(int row);
  void addBookArrows();
  void addBookDetail();
  void addBookPages();
  void onBookTap(const engine::Touch& touch);
  void showDetail(int unitId);
  void closeUnitinfo(DialogLayer* dialog);

  engine::Layer* root_ = nullptr;
  engine::Layer* menuPanel_ = nullptr;
  engine::Layer* noticePanel_ = nullptr;
  engine::Layer* bookPanel_ = nullptr;
  engine::Layer* helpPanel_ = nullptr;
  engine::Sprite* titleFrame_ = nullptr;
  engine::Sprite* marqueeFrame_ = nullptr;
  engine::Sprite* detailWindow_ = nullptr;
  engine::Sprite* detailFace_ = nullptr;
  DecorateLabel* detailName_ = nullptr;
  DecorateLabel* detailDescription_ = nullptr;
  engine::MenuButton* detailButton_ = nullptr;
  DecorateLabel* marqueeLabel_ = nullptr;
  DecorateLabel* titleLabel_ = nullptr;
  PageAndScrollLayer* menuList_ = nullptr;
  PageAndScrollLayer* noticeList_ = nullptr;
  PageAndScrollLayer* bookPages_ = nullptr;
  PageAndScrollLayer* helpList_ = nullptr;
  // The drawn book sprites by unit id (index 0 unused); held by their pages.
  std::vector<engine::Sprite*> bookSprites_;
  engine::RcPtr<engine::TouchListener> detailListener_;
  int selectedUnitId_ = 0;
  int mode_ = MODE_MENU;
  bool displayed_ = false;
};
