#pragma once
// The older, callback-style server client. Every request takes a completion
// callback (or posts named events); answers are stored as the same local tables
// the live client keeps, with the same cipher pairs, so either client reads what
// the other stored. Play uses only readLotteryRewards and readImage; the
// requests are reached from the developer scene. Static state only; main thread only.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "api/TableRows.h"
#include "api/codec/CipherKey.h"
#include "api/codec/RequestJson.h"
#include "engine/net/HttpReply.h"

namespace engine {
class Layer;
class Signals;
class Variant;
class Sprite;
}  // namespace engine

class Api {
 public:
  using Record = std::map<std::string, std::string>;
  using StatusCallback = std::function<void(long status)>;
  using RowsCallback = std::function<void(long status, const TableRows& rows)>;
  using Handler = std::function<void(const engine::HttpReply&)>;

  // The keys the listeners and the dispatchers use.
  static constexpr const char* GET_MASTER = "get_master";
  static constexpr const char* GET_MASTER_ERROR = "get_master_error";
  static constexpr const char* GET_MASTER_FINISH = "get_master_finish";
  static constexpr const char* API_ERROR = "api_error";
  // The "api_error" text when no connection was made; other values are answer bodies.
  static constexpr const char* NO_CONNECTION_TEXT = "unable to connect to the server";
  static constexpr const char* QUEUE_KEY_PREFIX = "api_queue_";
  // Requests that ran out of re-sends are kept, the newest this many.
  static constexpr std::size_t MAX_QUEUED = 32;

  Api() = default;
  static void startWait() {}
  static void stopWait() {}

  // ---- Operations in play
  static TableRows readLotteryRewards();
  static engine::Sprite* readImage(const std::string& folder, const std::string& file);

  // ---- Master getters (answers reported through events)
  static void getQuestMaster();
  static void getStageMaster();
  static void getBattleMaster();
  static void getUnitMaster();
  static void getDuelRankMaster();
  static void getUserRankMaster();
  static void getSkillMaster();
  static void getEventMaster();
  static void getLotteryMaster();
  static void getShopMaster();
  static void getHelpMaster();
  static void getAiMaster();
  static void getNpcUnits();
  static void getMasterVersion(engine::Layer* layer, StatusCallback cb);

  // ---- Flag getters ("api_error" on failure)
  static void getQuestClearFlag();
  static void getStageClearFlag();
  static void getNoticeCount();

  // ---- Table calls
  static void getBook(engine::Layer* layer, StatusCallback cb);
  static void getUser(engine::Layer* layer, RowsCallback cb);
  static void getUserUnits(engine::Layer* layer, RowsCallback cb);
  static void getBattleClearFlag(engine::Layer* layer, RowsCallback cb);
  static void clearBattle(const std::string& battle_id, engine::Layer* layer, RowsCallback cb);
  static void doLottery(const std::string& lottery_id, engine::Layer* layer, RowsCallback cb);
  static void checkName(const std::string& name, engine::Layer* layer, RowsCallback cb);

  // ---- Action calls
  static void sellUnits(const std::string& unit_id, engine::Layer* layer, StatusCallback cb);
  static void addUnitCost(const std::string& unit_id, const std::string& target_unit_id, engine::Layer* layer,
                          StatusCallback cb);
  static void synthesizeUnit(const std::string& use_unit_id, const std::string& target_unit_id,
                             engine::Layer* layer, StatusCallback cb);
  static void openSkill(const std::string& use_unit_id, const std::string& target_unit_id, engine::Layer* layer,
                        StatusCallback cb);
  static void setProtect(const std::string& unit_id, engine::Layer* layer, StatusCallback cb);
  static void startBattle(const std::string& battle_id, engine::Layer* layer, StatusCallback cb);
  static void openPicture(const std::string& unit_id, engine::Layer* layer, StatusCallback cb);
  static void buyItem(const std::string& shop_id, engine::Layer* layer, StatusCallback cb);
  static void battleContinue(engine::Layer* layer, StatusCallback cb);
  static void battleClearContinueCount(engine::Layer* layer, StatusCallback cb);
  static void clearQuest(const std::string& quest_id);
  static void clearStage(const std::string& stage_id);

  // ---- Registration, notices, user data, token
  static void registerUser(const std::string& name, const std::string& uuid1, const std::string& uuid2,
                           const std::string& carrier_id, engine::Layer* layer, StatusCallback cb);
  static void registerUser(const std::string& name, engine::Layer* layer, StatusCallback cb);
  static void getNewNotice(const std::string& notice_id, engine::Layer* layer, StatusCallback cb);
  static void openNotice(const std::string& notice_id);
  static void getUserDataSets(engine::Layer* layer, StatusCallback cb);
  static void getCurrentToken();

  // ---- Unit images
  static void getCutinImages(engine::Layer* layer, StatusCallback cb);
  static void getFullSizeUnitImages(engine::Layer* layer, StatusCallback cb);
  static void getImages(int count, const std::string& folder, const std::string& prefix, engine::Layer* layer,
                        StatusCallback cb);
  static void getImage(const std::string& path);
  static void getImageCallback(const engine::HttpReply& reply);
  static void getCutinImageVersion(engine::Layer* layer, StatusCallback cb);
  static void getFullSizeUnitImageVersion(engine::Layer* layer, StatusCallback cb);
  static void checkUpdatedImage(const std::string& folder, const std::string& prefix, int type, int file);
  static void getImages2(const std::string& folder, const std::string& prefix, const std::vector<int>& numbers);
  // Its size in bytes; the read position is left where it was.
  static long getFileSize(std::istream& stream);
  // Whether each image 1 to count of the folder is stored; the answers are not kept.
  static void checkFile(const std::string& folder, int count);
  // A template dialog over the layer with one text button, "CloseBtn", that closes it.
  static void OverLayerTest(engine::Layer* layer);

  // ---- Events and master loading
  static void setEventDispatcher(engine::Signals* dispatcher);
  static void setLayer(engine::Layer* layer);
  static void setGetMasterListener();
  static void setGetMasterErrorListenr();
  static void setGetMasterFinishListener();
  static void dispatchGetMaster(const std::string& key);
  static void dispatchGetMasterError(long status, const std::string& body, int type, int file,
                                     const std::string& key);
  static void dispatchApiError(long status, const std::string& body, int type, int file);
  // The listeners' log line: the value is a deciphered answer, which may hold the
  // player's token, so only its size is logged (the no-connection text as it is).
  static void logApiError(engine::Variant* value);
  static std::vector<std::string> checkUpdatedMaster();
  static void updateMaster(const std::vector<std::string>& list);
  static void syncMasterVersion();

  // ---- Supporting operations
  static std::uint32_t getKey(int type, int file, unsigned long offset);
  static void crypt(std::string& text, int type, int file);
  static std::string getJson(const RequestFields& fields);
  static std::string getEncodedToken(int type, int file);
  static std::string getToken();
  static void setToken(const std::string& token);
  static std::string getUuid();
  static std::string getTransactionId();
  static void postRequest(const std::string& url, const std::string& payload, Handler handler);
  static std::string unescape(const std::string& text);
  static TableRows readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                   int file);
  static void setMaster(const std::string& key, const std::string& body);
  static void syncTable(const std::string& from, const std::string& to);
  static std::string getMessage(const std::string& body, int type, int file);
  static void checkUpdateToken(const std::string& body, int type, int file);
  static void executeApi(const std::string& name, const Record& fields);
  static void setApiQueue(const Record& entry, const std::string& name, const std::vector<std::string>& fieldNames);
  static void saveApiQueue();
  static void executeQueue();
  static std::vector<Record> loadApiQueue();
  // Log the start of a call and hand its callback back, for the call to keep.
  static StatusCallback startWait(engine::Layer* layer, StatusCallback cb);
  static RowsCallback startWait(engine::Layer* layer, RowsCallback cb);
  // Log the end of a call and call its callback, which is emptied first: a
  // callback hears one final answer.
  static void stopWait_CB(StatusCallback& cb, long status);
  static void stopWait_CB(RowsCallback& cb, long status, const TableRows& rows);
  static void eraseUserData();

  // ---- Readers
  static TableRows readQuestMaster();
  static TableRows readStageMaster();
  static TableRows readBattleMaster();
  static TableRows readUnitMaster();
  static TableRows readUserUnits();
  static TableRows readDuelRankMaster();
  static TableRows readUserRankMaster();
  static TableRows readSkillMaster();
  static TableRows readEventMaster();
  static TableRows readBattleRewards();
  static TableRows readBattleClearFlag();
  static TableRows readLotteryMaster();
  static TableRows readShopMaster();
  static TableRows readHelpMaster();
  static TableRows readAiMaster();
  static TableRows readNpcUnits();
  static TableRows readBook();
  static TableRows readUser();
  static TableRows readNoticeCount();
  static TableRows readCurrentNotice();
  static TableRows readTmpNotice();
  static TableRows readQuestClearFlag();
  static TableRows readStageClearFlag();
  static TableRows readMasterVersion();
  static TableRows readCurrentMasterVersion();

  // Tests, and a return to the title: forgets every pending tid, the queue,
  // the batch callbacks, the counters and the dispatcher.
  static void reset();
  // Where requests and image GETs go (tests, desktop play).
  static void setServerUrls(const std::string& api, const std::string& images);

  static std::string baseUrl;
  static std::string imageBaseUrl;
  static const std::string testToken;
  static constexpr int timeoutSecond = 5;
  // A request is sent again this many times at most before it is queued.
  static constexpr int retryCountMax = 5;
  // The requests sent with a tid that have no final answer yet, by tid: their
  // "apiname", argument fields and "tid"; the token is not kept.
  static std::map<std::string, Record> tidMap;
  static std::vector<Record> apiQueue;
  // The image downloads' counters: files written, files asked for.
  static int currentCount;
  static int updateCount;
  // The table keys that the running master batch asked for and still waits for.
  static std::set<std::string> awaitedMasters;
  static engine::Layer* apiLayer;
  static engine::Signals* eventDispatcher;
  // Called by the answer of getCurrentToken when set.
  static void (*apiIntFunc)(int);

 private:
  // A request that carries a transaction id, as the table in ApiTransactions.cpp lists it.
  struct TidCall {
    enum class Kind { Action, Table, Register, Notice };
    const char* name;
    const char* path;
    std::vector<const char*> fields;
    Kind kind;
    long storedStatus = 200;  // the status whose answer a table call stores
    bool withToken = true;
  };
  // One call in flight: its own tid, callback and count of sends.
  struct Call {
    const TidCall* spec = nullptr;
    Record fields;  // the arguments and "tid"
    int sends = 0;
    bool fromQueue = false;
    StatusCallback done;
    RowsCallback rowsDone;
  };

  static const TidCall* tidCallOf(const std::string& name);
  static void startCall(const std::string& name, const Record& arguments, StatusCallback done = nullptr,
                        RowsCallback rowsDone = nullptr);
  static void send(const std::shared_ptr<Call>& call);
  static void answer(const std::shared_ptr<Call>& call, const engine::HttpReply& r);
  static void checkResponse(const std::shared_ptr<Call>& call, const engine::HttpReply& r);
  static void answerTable(const std::shared_ptr<Call>& call, const engine::HttpReply& r);
  static void answerRegistration(const std::shared_ptr<Call>& call, const engine::HttpReply& r);
  static void answerNoticeOpening(const std::shared_ptr<Call>& call, const engine::HttpReply& r);
  static void takeRegisteredToken(const std::string& body);
  static bool resendOrQueue(const std::shared_ptr<Call>& call);
  static void finish(const std::shared_ptr<Call>& call, long status);
  static Record sealed(Record record);
  static Record unsealed(Record record);
  static void recordImageVersion();
  static void getMaster(const std::string& apiName);
  static void getFlag(const std::string& path, const std::string& key);
  static void getRows(const std::string& apiName, RowsCallback cb);
  static void chainUserData(std::size_t step, std::shared_ptr<StatusCallback> done);
  static void getImageVersion(const std::string& path, const std::string& folder, const std::string& prefix,
                              StatusCallback cb);
  static void onGetMaster(const std::string& key);
  static void listenOnce(const std::string& event, std::function<void(engine::Variant*)> listener);

  // The callbacks of the running master batch and image batch.
  static StatusCallback masterCallback;
  static StatusCallback imageCallback;
  // The folder whose version list is recorded once its batch has written every file.
  static std::string versionToRecord;
  // The dispatcher each of Api's own listeners was added to, by event name.
  static std::map<std::string, engine::Signals*> listenedOn;
};
