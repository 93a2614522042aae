// The tutorial texts of the deck page: the deck lessons (steps 10, 11 and
// 81) shown by the per-frame step, the strengthening lessons' openings (steps
// 50 and 70) on entering synthesis, and the texts the strengthening results
// show. Showing one reports its event to the tutorial route at once.
#include "data/GameStatus.h"
#include "engine/nodes/Layer.h"
#include "scenes/DeckNodes.h"
#include "scenes/SceneDeck.h"
#include "scenes/TutorialStep.h"

namespace {

constexpr float kWindowWidth = 512;

// The width is the same for all lesson windows, while the height is written by hand beside its
// text. Change the two together when a lesson gains or loses lines.
struct Lesson {
  int step;
  // What showing it reports to the tutorial route.
  TutorialEvent shown;
  float height;
  const char* text;
};
// Rows are found by their step, not by their place, and the scan stops at the first match, so a
// second row with the same step would never be shown. The string pieces of a row are joined into
// one literal because no comma stands between them; a stray comma would start a fifth initialiser
// and not compile.
const Lesson kLessons[] = {
    {TUTORIAL_DECK_START, TutorialEvent::DECK_TEXT_SHOWN, 640,
         "-デッキ編集とリーダー設定-\n\n"
         "所持一覧BOXにある#{i16}2枚を\n下フリックしてデッキにセットしましょう。\n\n"
         "リーダーユニットを設定する場合\n任意の#{i16}をタッチして選び\n[リーダー]ボタンをタッチすることで\nデッキのリーダーユニットに設定できます。\n\n"
         "但し、リーダーユニットに設定するためには\n少し先のクエストの戦闘で\n相手に止めを刺し\n図鑑の詳細を開く必要があります。\n\n"
         "※今回は自動的に#{i01}が\nリーダーになるように設定されています。"},
    {TUTORIAL_DECK_SET, TutorialEvent::DECK_ONE_FILLED, 384,
         "-デッキ編集とリーダー設定-\n\n"
         "デッキの編集とリーダーユニットの決定は\n完了です。\n\n"
         "次は、このデッキを使ってクエストを\nおこないます。\n画面下にある#{i40}(クエスト)の\nメニューボタンをタッチしてください。"},
    {TUTORIAL_COMPOSE_START, TutorialEvent::SYNTHESIS_ENTERED, 448,
         "-#{i02}の合成 1体目-\n\n"
         "デッキ内の#{i02}を最上部の\n合成対象BOXにフリックしてください。\n\n"
         "次にデッキBOXを左にフリックして、\n所持一覧BOXに表示を切り替えます。\n\n"
         "#{i01}2体を素材BOXにフリックし\n[合成]ボタンをタッチしてください。"},
    {TUTORIAL_COMPOSE_FIRST, TutorialEvent::FULL_GAUGE_TAPPED, 608,
         "-#{i02}の合成 2体目-\n\n"
         "1体目の#{i02}の魔力ゲージが\nMAXになりました。\n\n"
         "合成対象BOXに入っている#{i02}を\n下フリックして外し、もう1体の#{i02}も\n魔力ゲージをMAXにしましょう。\n\n"
         "合成の手順は先ほどと同じです。\n\n"
         "※魔力ゲージをMAXにした\n合成対象BOXに入っている#{i02}を\n下フリックして外すことを\n忘れないでください。"},
    {TUTORIAL_COMPOSE_SECOND_RUN, TutorialEvent::FULL_GAUGE_TAPPED, 736,
         "-#{i02}の進化合成-\n\n"
         "これで2体の#{i02}の魔力ゲージが\nMAXとなりました。\n\n"
         "この2体を進化合成させ、魔力石を\n解放して攻撃力をアップさせましょう。\n\n"
         "先ほど魔力ゲージがMAXとなった#{i02}を\n上フリックして素材BOXに入れ、\n[進化]ボタンをタッチしてください。\n\n"
         "※リーダーユニットに設定されている#{i16}は\n素材BOXに入れることはできません。\n※素材BOX内及び合成対象BOXの\n#{i16}は、下フリックすることで\n所持一覧BOXもしくはデッキBOXに\n戻すことができます。"},
    {TUTORIAL_EVOLVE_DONE, TutorialEvent::EVOLUTION_TAPPED, 928,
         "-#{i02}の進化-\n\n"
         "#{i02}の魔力石が解放され2個の魔力石で\n攻撃をおこなえるようになりました。\n\n"
         "1回の攻撃で敵軍に2点ダメージを\nあたえられるユニットに\n進化しましたので活用してみましょう！\n\n"
         "※手に入れたばかりの#{i16}は、\n魔力石が1つしか解放されていません。\n積極的に#{i03}#{i02}の合成 / 進化をおこなって\n戦力アップしましょう。\n\n"
         "所持一覧BOXを右フリックして\nデッキBOXに表示を切り替え、\n進化した#{i02}を下フリックして\nデッキにセットしてください。\n\n"
         "次に表示される画面下の#{i40}の\nメニューボタンをタッチして、\n新たなステージ「敵からの攻撃」に\nチャレンジしてください。\n\n"
         "※デッキBOXに入っていない#{i16}は\nバトルに参加できません。\n必ずデッキBOXにセットしてください。"},
    {TUTORIAL_SKILL_START, TutorialEvent::SYNTHESIS_ENTERED, 608,
         "-スキルの解放合成-\n\n"
         "先ほど獲得したスキル未解放#{i01}の\nスキル解放合成をおこないます。\n\n"
         "まず、デッキBOXを左にフリックして\n所持一覧BOXに表示を\n切り替えてください。\n\n"
         "次に、所持一覧BOX内の\nスキル未解放#{i01}を最上部の\n合成対象BOXにフリックしてください。\n\n"
         "#{i13}[人魚姫の魔女]を\n素材BOXにフリックし\n[スキル]ボタンをタッチしてください。"},
    {TUTORIAL_SKILL_DONE, TutorialEvent::SKILL_TAPPED, 768,
         "-スキルの解放-\n\n"
         "スキルを使用できる#{i16}は、獲得時スキルが\n未解放状態になっています。\n\n"
         "スキルが解放状態になっていないと、\nバトル中スキルを使用することができませんので\n積極的にスキルを解放しましょう。\n\n"
         "それでは、スキル解放をおこなった#{i01}を\nデッキにセットして戦力の増強を\nおこないましょう。\n\n"
         "今回は合成対象BOXに入っている#{i16}を\n下フリックして所持一覧BOXに戻し\n以前おこなったデッキ編集の操作を\nおさらいしてみましょう。\n\n"
         "次に表示される画面下の#{i41}の\nメニューボタンをタッチし\n[デッキ編集]を選択してください。"},
    {TUTORIAL_DECK_EDIT, TutorialEvent::DECK_TEXT_SHOWN, 522,
         "-デッキの編集-\n\n"
         "デッキの編集は以前もおこなったように、\n所持一覧BOXにある#{i16}を\n下フリックすることでデッキにセットできます。\n\n"
         "クエストやガチャで新たな#{i16}を\n手に入れた後、デッキにセットすることを\n忘れないようにしてください。\n\n"
         "デッキの編集が完了したら\n画面下の#{i40}のメニューボタンをタッチして、\n次のステージ「スキル発動」に\nチャレンジしてください。"},
};

// The result points into the static table, so it stays valid for the whole run and must not be
// freed. Null means that the step has no lesson, and both callers test for it.
const Lesson* lessonAt(int step) {
  for (const Lesson& lesson : kLessons)
    if (lesson.step == step) return &lesson;
  return nullptr;
}

int tutorialStep() { return GameStatus::getInstance().playerStatus.tutorialProgress; }

}  // namespace

const char* SceneDeck::lessonText(int step) {
  const Lesson* lesson = lessonAt(step);
  return lesson ? lesson->text : nullptr;
}

// The step names the lesson to show and need not be the player's current progress. A step without
// a row opens no window and reports no event. A null parent falls back to the page's dialog layer.
void SceneDeck::showTutorialText(int step, engine::Node* parent) {
  const Lesson* lesson = lessonAt(step);
  if (!lesson) return;
  DeckNodes::message(parent ? parent : dialogLayer_, {kWindowWidth, lesson->height}, kTutorialButton, lesson->text);
  tutorialAdvance(lesson->shown);
}

// Nothing here remembers that a text was already shown: the choice rests on the stored progress
// alone. A call that still finds the progress on one of these steps shows its text again, so the
// reported event has to move the progress on.
void SceneDeck::advanceTutorial() {
  switch (tutorialStep()) {
    case TUTORIAL_DECK_START:
    case TUTORIAL_DECK_EDIT: showTutorialText(tutorialStep()); break;
    case TUTORIAL_DECK_SET:
      // The count must be exactly 2. With one or three units in tab 0 nothing happens, and the
      // next call looks again.
      if (editor_.mainBox.tabSize(0) == 2) showTutorialText(TUTORIAL_DECK_SET);
      break;
    // The synthesis, evolution and skill lessons of the table are not started from here; their
    // callers pass the step to showTutorialText themselves.
    default: break;
  }
}
