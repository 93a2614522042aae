// The shop page inside a hub whose player lives on the local game server,
// waiting in wall time: the menu, each crystal item, each lottery with its
// crystal and reveal, the refusals that send nothing, failures after which
// the server's wallet and the client's agree, a lost answer sent again that
// grants once, and the tutorial's lottery steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "HubOnServer.h"
#include "LocalServer.h"
#include "NodeTexts.h"
#include "OpenDialogs.h"
#include "SceneRig.h"
#include "api/ApiCallType.h"
#include "data/UnitData.h"
#include "engine/Resources.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/fx/Rig.h"
#include "engine/gfx/OffscreenRenderer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuButton.h"
#include "engine/nodes/Sprite.h"
#include "scenes/LotteryCrystal.h"
#include "scenes/LotteryReveal.h"
#include "scenes/PageId.h"
#include "scenes/SceneShop.h"
#include "scenes/SceneTop.h"
#include "scenes/TutorialStep.h"
#include "server/ControlInterface.h"
#include "server/Statement.h"
#include "server/UserStore.h"
#include "ui/DialogLayer.h"
#include "ui/PageAndScrollLayer.h"
#include "ui/SoundManager.h"

namespace {

using S = SceneShop;

void plant(const std::string& target, Fault::Kind kind, int status = 400, int count = 1) {
  Fault fault;
  fault.kind = kind;
  fault.status = status;
  fault.remaining = count;
  loopbackServer().core().faults.plant(target, fault);
}

UserRecord serverUser() {
  ServerCore& core = loopbackServer().core();
  std::lock_guard<std::mutex> lock(core.writer);
  return *UserStore::byIdStr(core.db, GameStatus::getInstance().userIdStr);
}

long long serverUnits() {
  ServerCore& core = loopbackServer().core();
  std::lock_guard<std::mutex> lock(core.writer);
  return UserStore::ownedUnitCount(core.db, UserStore::byIdStr(core.db, GameStatus::getInstance().userIdStr)->id);
}

size_t requests() {
  ControlInterface control(loopbackServer().core());
  const std::string state = control.state(GameStatus::getInstance().userIdStr);
  const size_t at = state.find("\"request_log\":");
  return at == std::string::npos ? 0 : std::stoul(state.substr(at + 14));
}

// The prices of the server's lotteries, as the title's data setting would fill them.
void fillLotteryTable() {
  const GameContent& content = loopbackServer().core().content;
  auto& table = GameStatus::getInstance().lotteryTable;
  table.clear();
  for (int k = 1; content.row("master_lottery", std::to_string(k)); ++k) {
    GameStatus::LotteryItem item;
    item.index = static_cast<uint8_t>(k);
    item.gold = static_cast<int>(content.number("master_lottery", std::to_string(k), "gold"));
    item.crystal = static_cast<int>(content.number("master_lottery", std::to_string(k), "crystal"));
    table.push_back(item);
  }
}

class ShopPage : public ::testing::Test {
 protected:
  ShopPage() {
    UnitData::getInstance().loadCsvText(engine::Files::shared().readText(UnitData::kLocalTable));
    useLocalServer();
    fillLotteryTable();
    GameStatus& game = GameStatus::getInstance();
    game.playerCards.clear();
    game.leaderSerial = 0;
    game.starterChoice = 1;
    game.eventGachaPages = 0;
    game.userIdStr.clear();
    game.unitRecode.assign(UnitData::getInstance().unitTable.size(), GameStatus::RECODE_UNSEEN);
  }
  ~ShopPage() override {
    loopbackServer().core().faults.clear();
    GameStatus& game = GameStatus::getInstance();
    game.eventGachaPages = 0;
    game.unitRecode.clear();
    game.playerStatus.tutorialProgress = 0;
  }

  void registerPlayer() {
    Api2::start(API_REGISTER_USER, "ショップ", "");
    ASSERT_TRUE(until([] { return Api2::statusOf(API_REGISTER_USER) == API_STATUS_FINISHED; }));
    ASSERT_EQ(Api2::errorOf(API_REGISTER_USER), API_ERROR_NONE);
  }
  // The player's id is known once a hub has loaded the record.
  void grant(const std::string& fields) {
    if (GameStatus::getInstance().userIdStr.empty()) {
      ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
    }
    ControlInterface control(loopbackServer().core());
    ASSERT_EQ(control.grant("{\"id_str\":\"" + GameStatus::getInstance().userIdStr + "\"," + fields + "}"),
              "{\"ok\":true}");
  }
  // A fresh hub at the step, settled on its start page.
  void startHub(int step) {
    hub = startHubAt(rig, step);
    ASSERT_NE(hub, nullptr);
    shop = dynamic_cast<S*>(hub->page(PAGE_SHOP));
    ASSERT_NE(shop, nullptr);
  }
  // Through the hub's menu button, as a player would.
  void openShop() {
    ASSERT_TRUE(hub->menuItem(SceneTop::MENU_SHOP)->isEnabled());
    hub->menuItem(SceneTop::MENU_SHOP)->activate();
    ASSERT_TRUE(until([&] { return hub->currentPage() == PAGE_SHOP && !hub->switchLocked(); }));
    rig.h.step();
  }
  void playerAtShop(int step = TUTORIAL_END) {
    ASSERT_NO_FATAL_FAILURE(registerPlayer());
    ASSERT_NO_FATAL_FAILURE(startHub(step));
    ASSERT_NO_FATAL_FAILURE(openShop());
  }
  bool until(const std::function<bool()>& done, double seconds = 30) { return rig.h.advanceUntilReal(done, seconds); }
  bool idle() {
    return until([&] { return shop->apiManager().getNetworkState() == NETWORK_IDLE; });
  }
  // The open dialog showing the text; icons stand in for their tags, so
  // the text is known by what comes before its first line break or tag.
  DialogLayer* dialogWith(const std::string& text) {
    const std::string first = text.substr(0, text.find_first_of("\n#"));
    for (DialogLayer* d : openDialogs(rig.h.stage().runningScene()))
      for (const std::string& shown : textsIn(d))
        if (shown.rfind(first, 0) == 0) return d;
    return nullptr;
  }
  void press(DialogLayer* dialog, size_t button = 0) {
    ASSERT_NE(dialog, nullptr);
    const auto& buttons = dialog->menu()->children();
    ASSERT_LT(button, buttons.size());
    auto* item = dynamic_cast<engine::MenuButton*>(buttons[button].get());
    ASSERT_NE(item, nullptr);
    item->activate();
    rig.h.step(12);
  }
  void pressOn(const std::string& text, size_t button = 0) {
    ASSERT_TRUE(until([&] { return dialogWith(text) != nullptr; })) << text;
    press(dialogWith(text), button);
  }
  // "は　い" on the lottery's price question, then the draw.
  void draw(int row) {
    shop->gachaDialog(row);
    rig.h.step();
    const GameStatus::LotteryItem& item = GameStatus::getInstance().lotteryTable[static_cast<size_t>(row - 1)];
    ASSERT_NO_FATAL_FAILURE(pressOn(S::priceQuestion(item.gold, item.crystal)));
    rig.h.step();
    ASSERT_TRUE(idle());
  }
  // Taps the crystal until it bursts and the reveal stands.
  bool breakCrystal() {
    return until([&] {
      if (shop->reveal()) return true;
      rig.h.tap({320, 480});
      rig.h.step(20);
      return false;
    });
  }
  void tapSprite(const engine::Sprite* sprite) {
    ASSERT_NE(sprite, nullptr);
    rig.h.tap(sprite->toWorld({sprite->contentSize().w / 2, sprite->contentSize().h / 2}));
    rig.h.step();
  }
  void expectWalletsAgree() {
    const UserRecord server = serverUser();
    const PlayerStatus& me = GameStatus::getInstance().playerStatus;
    EXPECT_EQ(me.gold, server.gold);
    EXPECT_EQ(me.crystal, server.crystal);
  }
  void useOffscreenRenderer() {
    rig.h.stage().setRenderer(std::make_unique<engine::OffscreenRenderer>(engine::Rgb{20, 20, 40}));
  }
  void shoot(const std::string& name) { EXPECT_TRUE(rig.h.screenshot(testres::galleryPath(name))) << name; }

  SceneRig rig;
  SceneTop* hub = nullptr;
  S* shop = nullptr;
};

}  // namespace

TEST_F(ShopPage, TheHubsMenuOpensItOnItsMenuWithTheItemPageOnlyOnceTheTutorialIsOver) {
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  EXPECT_EQ(shop->mode(), S::MODE_MENU);
  EXPECT_TRUE(shop->menuPanel()->isVisible());
  EXPECT_EQ(shop->menuList()->pageCount(), 2);
  EXPECT_TRUE(has(textsIn(shop->rootLayer()), "ショップ"));
  const std::vector<std::string> marquee = textsIn(shop->marqueeLabel());
  EXPECT_TRUE(std::any_of(marquee.begin(), marquee.end(), [](const std::string& t) { return t.find("all 0/") != std::string::npos; }));
  ASSERT_NO_FATAL_FAILURE(tapSprite(shop->menuList()->getButtonSprite(0, 0)));
  EXPECT_TRUE(shop->lotteryPanel()->isVisible());
  EXPECT_FALSE(shop->menuPanel()->isVisible());
  shop->ModeChange(S::MODE_ITEM);
  EXPECT_TRUE(shop->itemPanel()->isVisible());
  EXPECT_FALSE(shop->lotteryPanel()->isVisible());
  // A second tap of the menu button is a reset to the menu.
  hub->menuItem(SceneTop::MENU_SHOP)->activate();
  rig.h.step();
  EXPECT_TRUE(shop->menuPanel()->isVisible());

  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_GACHA_START));
  EXPECT_EQ(shop->menuList()->pageCount(), 1);
}

TEST_F(ShopPage, EachItemSpendsOneCrystalAndAppliesItsEffectOnceTheServerAgrees) {
  ASSERT_NO_FATAL_FAILURE(registerPlayer());
  ASSERT_NO_FATAL_FAILURE(grant("\"stamina\":10,\"ticket\":1"));
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_NO_FATAL_FAILURE(openShop());
  shop->ModeChange(S::MODE_ITEM);
  PlayerStatus& me = GameStatus::getInstance().playerStatus;
  struct Case {
    std::function<void()> buy;
    const char* question;
    const char* done;
    std::function<bool(const PlayerStatus&, const UserRecord&)> applied;
  } cases[] = {
      {[this] { shop->BuyHPRecovery(); }, "#{c02}クリスタル", "スタミナを全回復しました。",
       [](const PlayerStatus& p, const UserRecord& u) { return p.stamina == p.staminaMax && u.stamina == u.staminaMax; }},
      {[this] { shop->BuyUnitBox(); }, "#{c02}クリスタル", "ユニット所持枠が追加されました。",
       [](const PlayerStatus& p, const UserRecord& u) { return p.unitNumber == 36 && u.unitNumber == 36; }},
      {[this] { shop->BuyBattleTicket(); }, "#{c02}クリスタル", "対戦チケットを補充しました。",
       [](const PlayerStatus& p, const UserRecord& u) { return p.ticket == p.ticketMax && u.ticket == u.ticketMax; }},
      {[this] { shop->BuyDeckPlus(); }, "#{c02}クリスタル", "セカンドデッキ枠が追加されました。",
       [](const PlayerStatus& p, const UserRecord& u) { return p.deckNumber == 2 && u.deckNumber == 2; }},
  };
  for (const Case& c : cases) {
    const int crystals = me.crystal;
    c.buy();
    rig.h.step();
    ASSERT_NO_FATAL_FAILURE(pressOn(c.question));
    ASSERT_TRUE(idle());
    rig.h.step();
    ASSERT_NE(dialogWith(c.done), nullptr) << c.done;
    EXPECT_TRUE(c.applied(me, serverUser())) << c.done;
    EXPECT_EQ(me.crystal, crystals - 1) << c.done;
    expectWalletsAgree();
    press(dialogWith(c.done));
  }
}

TEST_F(ShopPage, RefusalsAskOrSendNothingAndSpendNothing) {
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  GameStatus& game = GameStatus::getInstance();
  PlayerStatus& me = game.playerStatus;
  const size_t sent = requests();
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> act;
    const char* refusal;
  } cases[] = {
      {"stamina full", [&] { me.stamina = me.staminaMax; }, [&] { shop->BuyHPRecovery(); }, S::kStaminaFullText},
      {"unit slots at the cap", [&] { me.unitNumber = me.unitMax - 5; },
       [&] {
         shop->BuyUnitBox();
         rig.h.step();
         pressOn("#{c02}クリスタル");
       },
       "ユニット数は上限値です。"},
      {"no crystal", [&] { me.crystal = 0; },
       [&] {
         shop->BuyBattleTicket();
         rig.h.step();
         pressOn("#{c02}クリスタル");
       },
       "#{c02}クリスタル#{i35}が足りません"},
      {"coins short for a lottery", [&] { me.gold = 99; },
       [&] {
         shop->gachaDialog(S::kNormalRow);
         rig.h.step();
         pressOn(S::priceQuestion(100, 0));
       },
       "#{c02}コイン#{i34}が足りません"},
      {"crystals short for a lottery", [&] { me.crystal = 4; },
       [&] {
         shop->gachaDialog(S::kRareRow);
         rig.h.step();
         pressOn(S::priceQuestion(0, 5));
       },
       "#{c02}クリスタル#{i35}が足りません"},
      {"every unit slot taken", [&] { me.unitNumber = 0; }, [&] { shop->gachaDialog(S::kNormalRow); },
       S::kSlotsFullText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayerStatus before = me;
    c.prepare();
    const PlayerStatus prepared = me;
    c.act();
    rig.h.step(2);
    ASSERT_NE(dialogWith(c.refusal), nullptr);
    EXPECT_EQ(me.crystal, prepared.crystal);
    EXPECT_EQ(me.gold, prepared.gold);
    EXPECT_EQ(shop->apiManager().getNetworkState(), NETWORK_IDLE);
    press(dialogWith(c.refusal));
    me = before;
  }
  EXPECT_EQ(requests(), sent);
}

TEST_F(ShopPage, EachLotteryDrawsShowsAndOwnsWhatTheServerGaveAndChargesOnce) {
  GameStatus& game = GameStatus::getInstance();
  game.eventGachaPages = 1;
  ASSERT_NO_FATAL_FAILURE(registerPlayer());
  ASSERT_NO_FATAL_FAILURE(grant("\"gold\":2000,\"crystal\":10"));
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_NO_FATAL_FAILURE(openShop());
  shop->ModeChange(S::MODE_GACHA);
  // The event page first, the normal page last.
  ASSERT_EQ(shop->lotteryPages()->pageCount(), 3);
  struct Case {
    int row;
    size_t units;
    const char* armature;
  } cases[] = {{S::kNormalRow, 1, "gacha_bronze"},
               {S::kNormalTenRow, 10, "gacha_bronze"},
               {S::kRareRow, 1, "gacha_gold"},
               {S::kEventRow, 1, "gacha_silver"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const size_t owned = game.playerCards.size();
    const long long onServer = serverUnits();
    const int gold = game.playerStatus.gold;
    const int crystal = game.playerStatus.crystal;
    ASSERT_NO_FATAL_FAILURE(draw(c.row));
    ASSERT_NE(shop->crystal(), nullptr);
    EXPECT_EQ(shop->crystal()->armature()->def().name, c.armature);
    EXPECT_EQ(shop->results().size(), c.units);
    EXPECT_EQ(game.playerCards.size(), owned + c.units);
    EXPECT_EQ(serverUnits(), onServer + static_cast<long long>(c.units));
    const GameStatus::LotteryItem& item = game.lotteryTable[static_cast<size_t>(c.row - 1)];
    EXPECT_EQ(game.playerStatus.gold, gold - item.gold);
    EXPECT_EQ(game.playerStatus.crystal, crystal - item.crystal);
    expectWalletsAgree();
    for (int unitId : shop->results()) EXPECT_EQ(game.getUnitRecode(unitId), GameStatus::RECODE_SEEN);
    ASSERT_TRUE(breakCrystal());
    EXPECT_EQ(shop->reveal()->medals().size(), c.units);
    rig.h.tap({320, 480});
    rig.h.step();
    EXPECT_FALSE(shop->reveal()->running());
    rig.h.tap({320, 480});
    rig.seconds(0.5);
    EXPECT_TRUE(openDialogs(shop->rootLayer()).empty());
  }
}

// The server charges when it answers the draw, so a lost reload leaves the
// price spent on both sides, and a refused draw on neither.
TEST_F(ShopPage, AFailedDrawOrReloadShowsTheFailureAndTheWalletsAgree) {
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  GameStatus& game = GameStatus::getInstance();
  struct Case {
    const char* target;
    int status;
    bool charged;
  } cases[] = {{"lottery/doLottery", 400, false}, {"lottery/doLottery", 500, false},
               {"unit/getUserUnits", 400, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " " + std::to_string(c.status));
    plant(c.target, Fault::Kind::Status, c.status, c.status == 500 ? 6 : 1);
    const int gold = game.playerStatus.gold;
    const size_t owned = game.playerCards.size();
    ASSERT_NO_FATAL_FAILURE(draw(S::kNormalRow));
    rig.h.step();
    ASSERT_NE(dialogWith(S::kFailureText), nullptr);
    EXPECT_EQ(shop->crystal(), nullptr);
    EXPECT_EQ(game.playerCards.size(), owned);
    EXPECT_EQ(game.playerStatus.gold, c.charged ? gold - 100 : gold);
    expectWalletsAgree();
    press(dialogWith(S::kFailureText));
    loopbackServer().core().faults.clear();
  }
}

// The item keeps its crystal spent before the call: a failed purchase is
// not given back until the hub reloads the player record.
TEST_F(ShopPage, AFailedPurchaseLeavesTheCrystalSpentAndTheItemNotApplied) {
  ASSERT_NO_FATAL_FAILURE(registerPlayer());
  ASSERT_NO_FATAL_FAILURE(grant("\"ticket\":1"));
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_NO_FATAL_FAILURE(openShop());
  PlayerStatus& me = GameStatus::getInstance().playerStatus;
  const int crystals = me.crystal;
  plant("shop/buyItem", Fault::Kind::Status);
  shop->BuyBattleTicket();
  rig.h.step();
  ASSERT_NO_FATAL_FAILURE(pressOn("#{c02}クリスタル"));
  ASSERT_TRUE(idle());
  rig.h.step();
  ASSERT_NE(dialogWith(S::kFailureText), nullptr);
  EXPECT_EQ(me.crystal, crystals - 1);
  EXPECT_EQ(me.ticket, 1);
  EXPECT_EQ(serverUser().crystal, crystals);
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  EXPECT_EQ(me.crystal, crystals);
}

TEST_F(ShopPage, ADrawWhoseAnswerWasLostIsSentAgainAndGrantsOnce) {
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  GameStatus& game = GameStatus::getInstance();
  const int gold = game.playerStatus.gold;
  plant("lottery/doLottery", Fault::Kind::Drop);
  ASSERT_NO_FATAL_FAILURE(draw(S::kNormalRow));
  EXPECT_EQ(shop->results().size(), 1u);
  EXPECT_EQ(serverUnits(), 1);
  EXPECT_EQ(game.playerCards.size(), 1u);
  EXPECT_EQ(game.playerStatus.gold, gold - 100);
  expectWalletsAgree();
}

TEST_F(ShopPage, TheTutorialsLotteryStepsFromTheTextToTheSynthesisHint) {
  // Its explanations go to the gallery.
  useOffscreenRenderer();
  ASSERT_NO_FATAL_FAILURE(registerPlayer());
  GameStatus& game = GameStatus::getInstance();
  // The starter lottery and the first battle lie behind a player at step 40.
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  Api2::start(API_DO_LOTTERY, "1", "");
  ASSERT_TRUE(until([] { return Api2::statusOf(API_DO_LOTTERY) == API_STATUS_FINISHED; }));
  {
    ServerCore& core = loopbackServer().core();
    std::lock_guard<std::mutex> lock(core.writer);
    Statement s = core.db.prepare("INSERT INTO clears(user_id, battle_id, count) VALUES(?, ?, 1)");
    s.bind(UserStore::byIdStr(core.db, game.userIdStr)->id, core.content.battleIds().front());
    s.step();
  }
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_GACHA_START));
  EXPECT_EQ(hub->currentPage(), PAGE_TOP);
  ASSERT_NO_FATAL_FAILURE(openShop());
  shop->ModeChange(S::MODE_GACHA);
  rig.h.step();
  EXPECT_TRUE(shop->tutorialPanel()->isVisible());
  EXPECT_FALSE(shop->lotteryPanel()->isVisible());
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_GACHA_DRAW);
  rig.seconds(0.5);
  shoot("shop_tutorial_lottery_text.png");
  ASSERT_NO_FATAL_FAILURE(pressOn(S::kLotteryText));
  // Shown again at 41, the text leaves the step where it is.
  shop->ModeChange(S::MODE_GACHA);
  rig.h.step();
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_GACHA_DRAW);
  ASSERT_NO_FATAL_FAILURE(pressOn(S::kLotteryText));

  const long long onServer = serverUnits();
  shop->tapTutorialLottery();
  rig.h.step();
  ASSERT_NO_FATAL_FAILURE(pressOn(S::priceQuestion(100, 0)));
  ASSERT_TRUE(idle());
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_GACHA_RESULT);
  EXPECT_EQ(shop->results().size(), 5u);
  EXPECT_EQ(serverUnits(), onServer + 5);
  expectWalletsAgree();
  ASSERT_TRUE(breakCrystal());
  rig.h.tap({320, 480});
  rig.h.step();
  rig.h.tap({320, 480});
  rig.h.step(2);
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_COMPOSE_START);
  rig.seconds(0.5);
  shoot("shop_tutorial_units_acquired.png");
  ASSERT_NO_FATAL_FAILURE(pressOn(S::kUnitsAcquiredText));
  EXPECT_TRUE(shop->reveal()->dialog() && !shop->reveal()->dialog()->closing());
  rig.h.tap({320, 480});
  rig.seconds(0.5);
  EXPECT_EQ(rig.h.audio().music(), SoundManager::BGMFile(SoundManager::BGM_TOP));

  // At step 50 the tutorial lottery only points to the synthesis.
  const size_t sent = requests();
  shop->tapTutorialLottery();
  rig.h.step(2);
  ASSERT_NO_FATAL_FAILURE(pressOn(S::kSynthesisHint));
  EXPECT_EQ(requests(), sent);
  EXPECT_EQ(game.playerStatus.tutorialProgress, TUTORIAL_COMPOSE_START);
}

TEST_F(ShopPage, GalleryOfTheShopALotteryTheCracksTenUnitsAndAnItem) {
  useOffscreenRenderer();
  // The illustrations the title downloads.
  Api2::start(API_GET_FULL_SIZE_UNIT_IMAGES, "", "");
  ASSERT_TRUE(until([] { return Api2::statusOf(API_GET_FULL_SIZE_UNIT_IMAGES) == API_STATUS_FINISHED; }));
  ASSERT_NO_FATAL_FAILURE(registerPlayer());
  ASSERT_NO_FATAL_FAILURE(grant("\"gold\":2000"));
  ASSERT_NO_FATAL_FAILURE(startHub(TUTORIAL_END));
  ASSERT_NO_FATAL_FAILURE(openShop());
  rig.seconds(0.5);
  shoot("shop_menu.png");
  shop->ModeChange(S::MODE_GACHA);
  shop->lotteryPages()->setPage(shop->lotteryPages()->pageCount() - 1);
  shop->lotteryPages()->setCurrentPageVisivle();
  shop->lotteryPages()->PageIconUpdata();
  rig.seconds(0.5);
  shoot("shop_lottery_page.png");
  ASSERT_NO_FATAL_FAILURE(draw(S::kNormalTenRow));
  ASSERT_NE(shop->crystal(), nullptr);
  rig.seconds(1);
  shoot("shop_crystal_0.png");
  for (int crack = 1; crack <= 3; ++crack) {
    rig.h.tap({320, 480});
    ASSERT_TRUE(rig.h.advanceUntil([&] { return shop->crystal()->armature()->isPaused(); }, 600)) << crack;
    shoot("shop_crystal_" + std::to_string(crack) + ".png");
  }
  ASSERT_TRUE(breakCrystal());
  rig.seconds(LotteryReveal::kUnitInterval * 2 + LotteryReveal::kFadeInTime);
  shoot("shop_reveal_third.png");
  rig.seconds(LotteryReveal::revealTime(10) + 1);
  shoot("shop_reveal_ten.png");
  rig.h.tap({320, 480});
  rig.seconds(0.5);
  shop->ModeChange(S::MODE_ITEM);
  rig.seconds(0.3);
  shoot("shop_items.png");
  shop->BuyUnitBox();
  rig.seconds(0.5);
  shoot("shop_item_question.png");
  ASSERT_NO_FATAL_FAILURE(pressOn("#{c02}クリスタル"));
  ASSERT_TRUE(idle());
  rig.seconds(0.5);
  shoot("shop_item_done.png");
}

TEST(ShopPrices, TheQuestionNamesEachNonZeroPriceJoinedByAComma) {
  struct Case {
    int gold, crystal;
    const char* text;
  } cases[] = {{100, 0, "#{i34}を100枚消費します\nよろしいですか？"},
               {0, 5, "#{i35}を5個消費します\nよろしいですか？"},
               {900, 3, "#{i34}を900枚、#{i35}を3個消費します\nよろしいですか？"},
               {0, 0, "消費します\nよろしいですか？"}};
  for (const Case& c : cases) EXPECT_EQ(S::priceQuestion(c.gold, c.crystal), c.text) << c.gold << "/" << c.crystal;
}

TEST_F(ShopPage, ALotteryRowTheTableLacksHasNoButton) {
  GameStatus::getInstance().lotteryTable.resize(S::kNormalTenRow);
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  PageAndScrollLayer* pages = shop->lotteryPages();
  ASSERT_EQ(pages->pageCount(), 2);
  EXPECT_EQ(pages->getButtonSprite(0, 0), nullptr) << "the rare page's row 11 is missing";
  EXPECT_NE(pages->getButtonSprite(1, 0), nullptr);
  EXPECT_NE(pages->getButtonSprite(1, 1), nullptr);
  const size_t sent = requests();
  shop->gachaDialog(S::kRareRow);
  rig.h.step(2);
  EXPECT_TRUE(openDialogs(shop->rootLayer()).empty());
  EXPECT_EQ(requests(), sent);
  // The normal page's buttons ask for their own rows.
  shop->ModeChange(S::MODE_GACHA);
  pages->setPage(1);
  pages->setCurrentPageVisivle();
  ASSERT_NO_FATAL_FAILURE(tapSprite(pages->getButtonSprite(1, 1)));
  EXPECT_NE(dialogWith(S::priceQuestion(900, 0)), nullptr);
}

// The server is the one that charges: a local wallet that ran short while
// the draw was on its way still shows and owns every unit, and holds at 0.
TEST_F(ShopPage, AWalletShortAtTheAnswerStillShowsAndOwnsTheUnitsAndHoldsAtZero) {
  ASSERT_NO_FATAL_FAILURE(playerAtShop());
  GameStatus& game = GameStatus::getInstance();
  shop->gachaDialog(S::kNormalRow);
  rig.h.step();
  ASSERT_NO_FATAL_FAILURE(pressOn(S::priceQuestion(100, 0)));
  game.playerStatus.gold = 30;
  ASSERT_TRUE(idle());
  EXPECT_EQ(game.playerStatus.gold, 0);
  EXPECT_EQ(shop->results().size(), 1u);
  EXPECT_EQ(game.playerCards.size(), 1u);
  EXPECT_NE(shop->crystal(), nullptr);
  EXPECT_EQ(dialogWith("#{c02}コイン"), nullptr);
}
