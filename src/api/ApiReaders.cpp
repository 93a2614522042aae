// Api's readers of the stored tables and images; most hand over to the live
// client's, two leave fields out of the live rows.
#include <algorithm>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiInternal.h"
#include "api/LocalTables.h"
#include "api/UnitImages.h"
#include "engine/gfx/Texture.h"
#include "engine/nodes/Sprite.h"

using namespace ApiInternal;

namespace {

// Starts from the live call's field list and removes the excluded names, keeping the order of the
// others. Table and cipher pair stay those of the live call, so a field added to the call table
// also appears here unless it is excluded.
TableRows readWithout(const std::string& apiName, const std::vector<std::string>& excluded) {
  const ApiCallInfo& info = live(apiName);
  std::vector<std::string> fields;
  for (const auto& f : info.fields) {
    // An excluded name that the live call does not list has no effect.
    if (std::find(excluded.begin(), excluded.end(), f) == excluded.end()) fields.push_back(f);
  }
  return LocalTables::readLocalValues(info.table, fields, info.pair.type, info.pair.file);
}

// Reads the one field of a flag table. The table and path must be the ones given to getFlag, since
// the pair that deciphers the stored answer is looked up from the path.
TableRows readCount(const std::string& table, const std::string& path) {
  CipherPair pair = pairOf(path);
  return LocalTables::readLocalValues(table, {"count"}, pair.type, pair.file);
}

}  // namespace

// ---- Operations in play

TableRows Api::readLotteryRewards() { return Api2::readLotteryRewards(); }

// Unlike the live reader, every call deciphers the file again into a texture
// that only the returned sprite owns.
engine::Sprite* Api::readImage(const std::string& folder, const std::string& file) {
  // The bitmap is moved into the texture below, so it must not be used after that.
  auto bitmap = UnitImages::decodeImage(folder, file);
  // A file that yields no bitmap gives a null sprite, which the caller has to check for.
  if (!bitmap) return nullptr;
  return engine::Sprite::createFromTexture(engine::Texture::create(std::move(*bitmap)));
}
// ---- Readers

TableRows Api::readQuestMaster() { return Api2::readQuestMaster(); }
// Goes through readWithout, so rows from here lack battle_number; code that needs it must use the
// live client's reader.
TableRows Api::readStageMaster() { return readWithout("getStageMaster", {"battle_number"}); }
// Two fields are left out here, id2 and get_color_id; the other live fields are read as usual.
TableRows Api::readBattleMaster() { return readWithout("getBattleMaster", {"id2", "get_color_id"}); }
// The plain forwards here and below return the live client's rows unchanged, so a change to a
// field list in that client reaches callers of this class too.
TableRows Api::readUnitMaster() { return Api2::readUnitMaster(); }
TableRows Api::readUserUnits() { return Api2::readUserUnits(); }
TableRows Api::readDuelRankMaster() { return Api2::readDuelRankMaster(); }
TableRows Api::readUserRankMaster() { return Api2::readUserRankMaster(); }
TableRows Api::readSkillMaster() { return Api2::readSkillMaster(); }
TableRows Api::readEventMaster() { return Api2::readEventMaster(); }
TableRows Api::readBattleRewards() { return Api2::readBattleRewards(); }
TableRows Api::readBattleClearFlag() { return Api2::readBattleClearFlag(); }
TableRows Api::readLotteryMaster() { return Api2::readLotteryMaster(); }
TableRows Api::readShopMaster() { return Api2::readShopMaster(); }
TableRows Api::readHelpMaster() { return Api2::readHelpMaster(); }
TableRows Api::readAiMaster() { return Api2::readAiMaster(); }
TableRows Api::readNpcUnits() { return Api2::readNpcUnits(); }
TableRows Api::readBook() { return Api2::readBook(); }
TableRows Api::readUser() { return Api2::readUser(); }
// getNoticeCount stores its answer under the live call's table name, so this one can forward,
// unlike the two clear flags.
TableRows Api::readNoticeCount() { return Api2::readNoticeCount(); }
TableRows Api::readCurrentNotice() { return Api2::readCurrentNotice(); }
TableRows Api::readTmpNotice() { return Api2::readTmpNotice(); }
// The table name and path repeat those in getQuestClearFlag and must change together with them, as
// must the pair of the stage flag below.
TableRows Api::readQuestClearFlag() { return readCount("user_quest_clear_flag", "quest/getQuestClearFlag"); }
TableRows Api::readStageClearFlag() { return readCount("user_stage_clear_flag", "quest/getStageClearFlag"); }
// onGetMaster calls this right after the answer is stored and looks for row "0"; without that row
// the version check fails.
TableRows Api::readMasterVersion() { return Api2::readTable("getMasterVersion"); }
// The older side of the comparison in checkUpdatedMaster, read through its own entry in the call
// table.
TableRows Api::readCurrentMasterVersion() { return Api2::readTable("getCurrentMasterVersion"); }
