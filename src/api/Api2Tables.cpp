// The live client's local tables and their readers, the master-data
// versioning that asks only for changed masters, and the unit images.
#include <rapidjson/document.h>

#include <istream>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "api/MasterVersion.h"
#include "api/NoticeBook.h"
#include "api/UnitImages.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"

namespace {

// Must stay equal to the table named in the getCurrentMasterVersion row: noteMasterStored reads
// through that row but writes under this name.
constexpr const char* CURRENT_VERSION_TABLE = "master_current_version";

// Dereferences without a check, so it may only be given names that have a row in ApiCallTable.
// Both callers pass fixed names that do.
const ApiCallInfo& callInfo(const std::string& name) { return *ApiCallTable::byName(name); }

}  // namespace

// ---- Local tables

void Api2::setMaster(const std::string& key, const std::string& stored) { LocalTables::setMaster(key, stored); }

void Api2::copyTable(const std::string& from, const std::string& to) { LocalTables::copyTable(from, to); }

std::string Api2::unescape(const std::string& text) { return LocalTables::unescape(text); }

TableRows Api2::readLocalValues(const std::string& key, const std::vector<std::string>& fields, int type,
                                int file) {
  return LocalTables::readLocalValues(key, fields, type, file);
}

// The row supplies the table, the fields and the cipher pair, so a caller needs the API name
// alone. An unknown name gives no rows.
TableRows Api2::readTable(const std::string& apiName) {
  const ApiCallInfo* info = ApiCallTable::byName(apiName);
  if (!info) return {};
  return readLocalValues(info->table, info->fields, info->pair.type, info->pair.file);
}

// A call that finished without error counts even if its table holds no text; otherwise text left
// in the table is enough.
bool Api2::isStored(const std::string& apiName) {
  const ApiCallInfo* info = ApiCallTable::byName(apiName);
  if (!info) return false;
  const bool answered = status(apiName) == API_STATUS_FINISHED && error(apiName) == API_ERROR_NONE;
  return answered || !LocalTables::storedText(info->table).empty();
}

// Reads the temporary notice table with the fields and cipher pair of getNewNotice, because the
// answer of that call is stored there as it came.
TableRows Api2::readTmpNotice() {
  const ApiCallInfo& info = callInfo("getNewNotice");
  return readLocalValues(NoticeBook::TMP_TABLE, info.fields, info.pair.type, info.pair.file);
}

// The type and file must be the pair of the call that was answered, since the text is decoded with
// them before it is parsed. Text that does not parse leaves the token as it is.
void Api2::checkUpdateToken(const std::string& stored, int type, int file) {
  std::string text = base64_decode(stored);
  Cipher::crypt(text, type, file);
  rapidjson::Document doc;
  if (!LocalTables::parseAnswer(doc, text)) return;
  auto flag = doc.FindMember("token_flag");
  auto token = doc.FindMember("token");
  // The flag has to be the integer 1. A flag sent as true or as "1" leaves the current token in
  // place, and so does an empty token.
  if (flag == doc.MemberEnd() || !flag->value.IsInt() || flag->value.GetInt() != 1) return;
  if (token == doc.MemberEnd() || !token->value.IsString() || token->value.GetStringLength() == 0) return;
  setToken(std::string(token->value.GetString(), token->value.GetStringLength()));
}

// ---- Master-data versioning

void Api2::getMasterVersion() {
  // Old statuses and names go first. While masterApiNames is empty, getMasterVersionStatus and
  // getMasterVersionError report on the version call itself, and updateMaster later switches them
  // to the masters.
  clearApiStatus();
  masterApiNames.clear();
  request("getMasterVersion");
}

std::vector<std::string> Api2::checkUpdatedMaster() {
  auto latest = readTable("getMasterVersion");
  auto current = readTable("getCurrentMasterVersion");
  // The rows are local copies, so a missing row "0" simply becomes an empty one here. On a start
  // with no current version stored, the latest numbers are compared against nothing.
  return MasterVersion::changedFields(current["0"], latest["0"]);
}

void Api2::updateMaster(const std::vector<std::string>& changedFields) {
  // With nothing changed no master is requested, so each one is marked finished by hand. Otherwise
  // a caller asking for the status of a single master would wait for an answer that never comes.
  if (changedFields.empty()) {
    for (const auto& name : MasterVersion::masterApiNames()) {
      apiStatusNumber[name] = API_STATUS_FINISHED;
      apiError[name] = API_ERROR_NONE;
    }
  }
  auto latest = readTable("getMasterVersion")["0"];
  // Every name and version is noted before the first request goes out. The combined status then
  // covers the whole batch from the start, and each answer finds its pending version in
  // noteMasterStored.
  for (const auto& field : changedFields) {
    std::string name = MasterVersion::apiNameOf(field);
    masterApiNames.push_back(name);
    pendingVersions[name] = {field, latest[field]};
  }
  for (const auto& field : changedFields) request(MasterVersion::apiNameOf(field));
}

// A version answer without its row cannot tell what changed: a failure.
bool Api2::handleMasterVersion() {
  if (readTable("getMasterVersion").count("0") == 0) return false;
  updateMaster(checkUpdatedMaster());
  return true;
}

// The current version row gains a master's number only once that master is
// stored with rows, so a master that failed, came back without rows or never
// arrived is asked for again next start.
void Api2::noteMasterStored(const std::string& apiName) {
  auto pending = pendingVersions.find(apiName);
  // A master that was not requested through updateMaster has no pending version and leaves the
  // version row alone.
  if (pending == pendingVersions.end()) return;
  // Copies the field and version out, because erasing the entry on the next line destroys the
  // originals.
  auto [field, version] = pending->second;
  pendingVersions.erase(pending);
  // The whole row is read, changed in one field and stored back, so the numbers of the other
  // masters survive.
  auto current = readTable("getCurrentMasterVersion");
  current["0"][field] = version;
  LocalTables::storeRows(CURRENT_VERSION_TABLE, current, callInfo("getCurrentMasterVersion").pair);
}

int Api2::getMasterVersionStatus() {
  return masterApiNames.empty() ? status("getMasterVersion") : combinedStatus(masterApiNames);
}

int Api2::getMasterVersionError() {
  return masterApiNames.empty() ? error("getMasterVersion") : largestError(masterApiNames);
}

// ---- Unit images

void Api2::getCutinImages() { UnitImages::getCutinImages(); }

void Api2::getFullSizeUnitImages() { UnitImages::getFullSizeUnitImages(); }

int Api2::getCutinImagesStatus() { return UnitImages::getImageStatus(UnitImages::CUTIN); }

int Api2::getFullSizeUnitImagesStatus() { return UnitImages::getImageStatus(UnitImages::FULL_SIZE_UNIT); }

int Api2::getCutinImagesError() { return UnitImages::getImageError(UnitImages::CUTIN); }

int Api2::getFullSizeUnitImagesError() { return UnitImages::getImageError(UnitImages::FULL_SIZE_UNIT); }

void Api2::getCounter(int& fetched, int& requested) { UnitImages::getCounter(fetched, requested); }

engine::Sprite* Api2::readImage(const std::string& folder, const std::string& file) {
  return UnitImages::readImage(folder, file);
}

long Api2::getFileSize(std::istream& stream) {
  // The read position is put back after the jump to the end, so the caller can go on reading where
  // it was. A stream that has already failed gives -1.
  auto position = stream.tellg();
  stream.seekg(0, std::ios::end);
  long size = static_cast<long>(stream.tellg());
  stream.seekg(position);
  return size;
}
