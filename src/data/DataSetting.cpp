/*
 * Passes the stored tables from the Api2 readers to the setters of the game data. setMasters loads
 * the shared tables without checking any result, while setUserData loads the player's tables and
 * goes on only once the user record was accepted.
 */
#include "data/DataSetting.h"

#include "api/Api2.h"

void DataSetting::setMasters(GameStatus& status, UnitData& units) {
  units.setMasterData(Api2::readUnitMaster(), Api2::readSkillMaster());
  status.questData.rows.clear();
  status.questData.setMasterData(Api2::readQuestMaster(), Api2::readStageMaster(), Api2::readBattleMaster());
  status.setHelpTableMaster(Api2::readHelpMaster());
  status.setRankTableMaster(Api2::readUserRankMaster());
  status.npcStatus.setMasterData(Api2::readAiMaster());
  status.npcDeck.setMasterData(Api2::readNpcUnits());
  status.setLotteryMaster(Api2::readLotteryMaster());
}

bool DataSetting::setUserData(GameStatus& status) {
  // Also passes on whether "getUser" is stored, which the rows alone do not say.
  if (!status.setUserMaster(Api2::readUser(), Api2::isStored("getUser"))) return false;
  status.setUserUnitMaster(Api2::readUserUnits());
  status.questData.setClearMasterData(Api2::readBattleClearFlag());
  status.setUnitRecodeMaster(Api2::readBook());
  status.setNoticeTableMaster(Api2::readCurrentNotice());
  return true;
}
