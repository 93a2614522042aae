// The client's answer readers: the input is the deciphered text of a 200 answer to one of
// the calls (picked by the first byte), handled as the game handles it (the table stored,
// the token kept, the notices merged), then read back as the screens read it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "api/Api.h"
#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/ApiParams.h"
#include "api/LocalTables.h"
#include "api/QueuedPayload.h"
#include "engine/net/HttpReply.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"

namespace {

bool setUp() {
  const auto dir = std::filesystem::temp_directory_path() / "qv-answer-fuzz";
  std::filesystem::create_directories(dir);
  engine::Files::shared().setWritableDir(dir.string());
  engine::Prefs::shared().setPath((dir / "settings.json").string());
  engine::Prefs::shared().setAutoFlushDelay(std::chrono::hours(1));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = setUp();
  (void)ready;
  if (size == 0) return 0;
  const auto& calls = ApiCallTable::all();
  const ApiCallInfo& info = calls[data[0] % calls.size()];
  // The version answer starts master downloads; its reading is the table reader's.
  if (info.body == ApiCallInfo::Body::Local || info.name == "getMasterVersion") return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string body = LocalTables::encode(text, info.pair);

  engine::Prefs::shared().clear();
  auto params = std::make_shared<ApiParams>();
  *params = ApiParams{info.pair.type, info.pair.file, info.name, "", "a_b", "", &Api2::ApiHttpResponse,
                      Api2::retryCount};
  Api2::ApiHttpResponse(params, engine::HttpReply{200, body, nullptr});
  if (!info.table.empty()) Api2::readTable(info.name);
  Api2::checkUpdateToken(body, info.pair.type, info.pair.file);
  Api::getMessage(body, info.pair.type, info.pair.file);
  QueuedPayload::withToken(QueuedPayload::withoutToken(body, info.pair), info.pair, "t");
  return 0;
}
