#pragma once
// Quest battles: the session the server keeps between start and clear, continues, the
// clear counts and the rewards.
#include "server/ApiAnswer.h"
#include "server/CallContext.h"

class QuestCalls {
 public:
  static void createSchema(Database& db);
  static ApiAnswer startBattle(CallContext& c);
  static ApiAnswer battleContinue(CallContext& c);
  static ApiAnswer clearBattle(CallContext& c);
  static ApiAnswer clearBattleId(CallContext& c);
  static ApiAnswer clearContinueCount(CallContext& c);
  static ApiAnswer getBattleClearFlag(CallContext& c);
  static ApiAnswer getQuestClearFlag(CallContext& c);
  static ApiAnswer getStageClearFlag(CallContext& c);
  // Legacy quest/stage clears: the flags derive from battle clears, so nothing to do.
  static ApiAnswer acknowledge(CallContext& c);

  static long long clearCount(Database& db, long long userId, long long battleId);
  static bool hasOpenSession(Database& db, long long userId);
  // EXP with every rank-up it earns: full stamina at the new cap and one crystal each.
  static void gainExp(UserRecord& user, const GameContent& content, long long exp, long long now);
};
