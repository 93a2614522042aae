#pragma once
// The live server client. Each call is known by its API name: its request is
// built from the fixed call table, enciphered and posted; its answer is stored
// as a local table, and its status and error are kept per API name for the
// runner to poll. Static state only; main thread only, except the table
// readers, which any thread may call.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/ApiCallType.h"
#include "api/ApiParams.h"
#include "api/TableRows.h"
#include "api/codec/RequestJson.h"

namespace engine {
class Sprite;
}
struct ApiCallInfo;

// The status and error pollers of one call: startBattleStatus(), startBattleError().
#define QV_API2_POLLERS(name)                           \
  static int name##Status() { return status(#name); } \
  static int name##Error() { return error(#name); }

class Api2 {
 public:
  // Encoding and identity.
  static std::uint32_t getKey(int type, int file, unsigned long offset);
  static void crypt(std::string& text, int type, int file);
  static std::string getJson(const RequestFields& fields);
  static std::string getEncodedJson(int type, int file, const RequestFields& fields);
  // The payload of {"token": the stored token}.
  static std::string getEncodedToken(int type, int file);
  static std::string getToken();
  static void setToken(const std::string& token);
  static std::string getUuid();
  static std::string getTransactionId();
  static std::map<std::string, std::string> getCurrentUuid();
  static void eraseUserData();

  // Requests and answers.
  static void init();
  // Forgets every call's status, the version check and the persisted queue's
  // in-memory copy (tests, and a return to the title that starts over).
  static void reset();
  // Where requests and image downloads go from the next init on (tests, desktop play).
  static void setServerUrls(const std::string& api, const std::string& images);
  static void request(const std::string& apiName, const std::string& first = "", const std::string& second = "");
  // The runner's dispatch by call code; false for a code without an operation.
  static bool start(int code, const std::string& first, const std::string& second);
  // The same logical call again: when its last request got no answer at all, that request
  // goes out again with its own tid, so a server that applied it answers from its log
  // and charges nothing twice; otherwise (answered, refused, other arguments) a new call.
  static bool resend(int code, const std::string& first, const std::string& second);
  static int statusOf(int code);
  static int errorOf(int code);
  static int status(const std::string& apiName);
  static int error(const std::string& apiName);
  static void clearApiStatus();
  static void setParameterAndPost(int type, int file, const std::string& apiName, const std::string& url,
                                  const std::string& payload, const std::string& tid,
                                  void (*callback)(const std::shared_ptr<ApiParams>&, const engine::HttpReply&));
  static void ApiPostRequest(const std::shared_ptr<ApiParams>& params);
  static void ApiHttpResponse(const std::shared_ptr<ApiParams>& params, const engine::HttpReply& reply);

  static void getUser() { request("getUser"); }
  static void getQuestMaster() { request("getQuestMaster"); }
  static void getStageMaster() { request("getStageMaster"); }
  static void getBattleMaster() { request("getBattleMaster"); }
  static void getUnitMaster() { request("getUnitMaster"); }
  static void getDuelRankMaster() { request("getDuelRankMaster"); }
  static void getUserRankMaster() { request("getUserRankMaster"); }
  static void getSkillMaster() { request("getSkillMaster"); }
  static void getEventMaster() { request("getEventMaster"); }
  static void getLotteryMaster() { request("getLotteryMaster"); }
  static void getShopMaster() { request("getShopMaster"); }
  static void getHelpMaster() { request("getHelpMaster"); }
  static void getAiMaster() { request("getAiMaster"); }
  static void getNpcUnits() { request("getNpcUnits"); }
  static void getNoticeCount() { request("getNoticeCount"); }
  static void getUserUnits() { request("getUserUnits"); }
  static void getBattleClearFlag() { request("getBattleClearFlag"); }
  static void doLottery(const std::string& lotteryId) { request("doLottery", lotteryId); }
  static void getBook() { request("getBook"); }
  static void checkName(const std::string& name) { request("checkName", name); }
  static void clearBattle(const std::string& battleId) { request("clearBattle", battleId); }
  static void addUnitCost(const std::string& materials, const std::string& target) {
    request("addUnitCost", materials, target);
  }
  static void synthesizeUnit(const std::string& use, const std::string& target) {
    request("synthesizeUnit", use, target);
  }
  static void openSkill(const std::string& use, const std::string& target) { request("openSkill", use, target); }
  static void sellUnits(const std::string& units) { request("sellUnits", units); }
  static void registerUser(const std::string& name) { request("registerUser", name); }
  static void setProtect(const std::string& units) { request("setProtect", units); }
  static void startBattle(const std::string& battleId) { request("startBattle", battleId); }
  static void openPicture(const std::string& unitId) { request("openPicture", unitId); }
  static void buyItem(const std::string& shopId) { request("buyItem", shopId); }
  static void battleContinue() { request("battleContinue"); }
  static void getNewNotice(const std::string& noticeId) { request("getNewNotice", noticeId); }
  static void openNotice(const std::string& noticeId) { request("openNotice", noticeId); }
  static void clearBattleId() { request("clearBattleId"); }

  QV_API2_POLLERS(getUser) QV_API2_POLLERS(getQuestMaster) QV_API2_POLLERS(getStageMaster)
  QV_API2_POLLERS(getBattleMaster) QV_API2_POLLERS(getUnitMaster) QV_API2_POLLERS(getDuelRankMaster)
  QV_API2_POLLERS(getUserRankMaster) QV_API2_POLLERS(getSkillMaster) QV_API2_POLLERS(getEventMaster)
  QV_API2_POLLERS(getLotteryMaster) QV_API2_POLLERS(getShopMaster) QV_API2_POLLERS(getHelpMaster)
  QV_API2_POLLERS(getAiMaster) QV_API2_POLLERS(getNpcUnits) QV_API2_POLLERS(getNoticeCount)
  QV_API2_POLLERS(getUserUnits) QV_API2_POLLERS(getBattleClearFlag) QV_API2_POLLERS(doLottery)
  QV_API2_POLLERS(getBook) QV_API2_POLLERS(checkName) QV_API2_POLLERS(clearBattle)
  QV_API2_POLLERS(addUnitCost) QV_API2_POLLERS(synthesizeUnit) QV_API2_POLLERS(openSkill)
  QV_API2_POLLERS(sellUnits) QV_API2_POLLERS(registerUser) QV_API2_POLLERS(setProtect)
  QV_API2_POLLERS(startBattle) QV_API2_POLLERS(openPicture) QV_API2_POLLERS(buyItem)
  QV_API2_POLLERS(battleContinue) QV_API2_POLLERS(getNewNotice) QV_API2_POLLERS(openNotice)
  QV_API2_POLLERS(clearBattleId)

  // Offered, not called by any screen: the three user tables at once.
  static void getUserDataSets();
  static int getUserDataSetsStatus();
  static int getUserDataSetsError();

  // Local tables.
  static void setMaster(const std::string& key, const std::string& stored);
  static void copyTable(const std::string& from, const std::string& to);
  static std::string unescape(const std::string& text);
  static TableRows readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                   int file);
  // The stored table of an API name, read with its fields and pair.
  static TableRows readTable(const std::string& apiName);
  // True when the call has just been answered, or an earlier answer is kept in
  // the store, readable or not (an empty answer keeps no text).
  static bool isStored(const std::string& apiName);
  static TableRows readUser() { return readTable("getUser"); }
  static TableRows readUserUnits() { return readTable("getUserUnits"); }
  static TableRows readBattleClearFlag() { return readTable("getBattleClearFlag"); }
  static TableRows readBook() { return readTable("getBook"); }
  static TableRows readCurrentNotice() { return readTable("getNewNotice"); }
  static TableRows readTmpNotice();
  static TableRows readQuestMaster() { return readTable("getQuestMaster"); }
  static TableRows readStageMaster() { return readTable("getStageMaster"); }
  static TableRows readBattleMaster() { return readTable("getBattleMaster"); }
  static TableRows readUnitMaster() { return readTable("getUnitMaster"); }
  static TableRows readSkillMaster() { return readTable("getSkillMaster"); }
  static TableRows readUserRankMaster() { return readTable("getUserRankMaster"); }
  static TableRows readLotteryMaster() { return readTable("getLotteryMaster"); }
  static TableRows readHelpMaster() { return readTable("getHelpMaster"); }
  static TableRows readAiMaster() { return readTable("getAiMaster"); }
  static TableRows readNpcUnits() { return readTable("getNpcUnits"); }
  static TableRows readBattleRewards() { return readTable("clearBattle"); }
  static TableRows readLotteryRewards() { return readTable("doLottery"); }
  static TableRows readCheckName() { return readTable("checkName"); }
  static TableRows readDuelRankMaster() { return readTable("getDuelRankMaster"); }
  static TableRows readEventMaster() { return readTable("getEventMaster"); }
  static TableRows readShopMaster() { return readTable("getShopMaster"); }
  static TableRows readNoticeCount() { return readTable("getNoticeCount"); }
  // Offered, not called: renews the token from a stored answer holding "token_flag" 1.
  static void checkUpdateToken(const std::string& stored, int type, int file);

  // Master-data versioning.
  static void getMasterVersion();
  static std::vector<std::string> checkUpdatedMaster();
  static void updateMaster(const std::vector<std::string>& changedFields);
  static int getMasterVersionStatus();
  static int getMasterVersionError();

  // Unit images (the downloads and their pollers live in UnitImages).
  static void getCutinImages();
  static void getFullSizeUnitImages();
  static int getCutinImagesStatus();
  static int getFullSizeUnitImagesStatus();
  static int getCutinImagesError();
  static int getFullSizeUnitImagesError();
  static void getCounter(int& fetched, int& requested);
  // A new sprite of a stored unit image, or null.
  static engine::Sprite* readImage(const std::string& folder, const std::string& file);
  // The size in bytes of an open file; the read position is left where it was.
  static long getFileSize(std::istream& stream);

  // The persisted queue, re-sent on demand (nothing calls these).
  static void executeQueue();
  static int executeQueueStatus();
  static int executeQueueError();

  static constexpr int timeoutSecond = 10;
  static constexpr int retryCount = 5;
  static std::string baseUrl;
  static std::string imageBaseUrl;
  static const std::string testToken;
  // API name -> tid of its latest request in flight.
  static std::map<std::string, std::string> apiStatus;
  static std::map<std::string, int> apiStatusNumber;
  static std::map<std::string, int> apiError;
  // API names requested by the last version check, in request order.
  static std::vector<std::string> masterApiNames;
  // API name -> its latest request, while that request ran out of sends without an answer.
  static std::map<std::string, std::shared_ptr<ApiParams>> unanswered;
  // The device ids every registration of this run sends, made at the first: a
  // registration sent again after its answer was lost is the same user to the server.
  static std::string registrationUuid1;
  static std::string registrationUuid2;

 private:
  static std::string payloadOf(const ApiCallInfo& info, const std::string& tid, const std::string& first,
                               const std::string& second);
  static void post(const ApiCallInfo& info, const std::string& tid, const std::string& payload);
  static void finish(const std::string& apiName, const std::string& tid, int error);
  static bool handleStoredAnswer(const ApiParams& params, const std::string& body);
  static bool storeToken(const ApiParams& params, const std::string& body);
  static bool handleMasterVersion();
  static void noteMasterStored(const std::string& apiName);
  static int combinedStatus(const std::vector<std::string>& names);
  static int largestError(const std::vector<std::string>& names);

  // API name -> (version field, version text) of each master requested by the
  // version check, recorded as current once that master's answer is stored.
  static std::map<std::string, std::pair<std::string, std::string>> pendingVersions;
};

#undef QV_API2_POLLERS
