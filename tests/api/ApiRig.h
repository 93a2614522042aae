#pragma once
// A fresh client for each test: the settings store and the writable directory in
// a temporary folder, the shared HTTP client on a scripted transport, and a
// frame loop that delivers completions.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "api/Api2.h"
#include "api/ApiCallTable.h"
#include "api/LocalTables.h"
#include "api/codec/Base64.h"
#include "api/codec/Cipher.h"
#include "engine/TempDir.h"
#include "engine/base/Log.h"
#include "engine/base/UuidSource.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedTransport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/stage/MainQueue.h"
#include "engine/stage/MiniLoop.h"

inline constexpr const char* kApiUrl = "http://api.test/api/1.0/";
inline constexpr const char* kImageUrl = "http://img.test/";

class ApiRig {
 public:
  explicit ApiRig(std::shared_ptr<engine::HttpTransport> transport = nullptr) {
    engine::Files::shared().setWritableDir(dir.path());
    engine::Prefs::shared().setPath(dir.path() + "settings.json");
    engine::Prefs::shared().clear();
    if (!transport) transport = scripted;
    engine::Http::shared().setTransport(transport);
    engine::MainQueue::instance().clear();
    engine::UuidSource::reset();
    Api2::setServerUrls(kApiUrl, kImageUrl);
    Api2::reset();
    Api2::init();
  }
  ~ApiRig() {
    engine::Http::shared().quit();
    engine::Http::shared().setTimeoutScale(1.0);
    engine::MainQueue::instance().clear();
    Api2::reset();
  }

  static CipherPair pairOf(const std::string& apiName) { return ApiCallTable::byName(apiName)->pair; }
  static std::string url(const std::string& apiName) { return kApiUrl + ApiCallTable::byName(apiName)->path; }
  // A server answer: the JSON text enciphered with the call's pair, in Base64.
  static std::string answer(const std::string& apiName, const std::string& json) {
    return LocalTables::encode(json, pairOf(apiName));
  }
  // The JSON text a sent body carries.
  static std::string decodeBody(const std::string& body, CipherPair pair) {
    std::string text = base64_decode(body.substr(5));
    Cipher::crypt(text, pair);
    return text;
  }
  void script(const std::string& apiName, long status, const std::string& json = "{}", int frames = 1) {
    scripted->script(url(apiName), {status, answer(apiName, json), frames});
  }
  // Requests sent to one URL.
  std::vector<std::shared_ptr<const engine::HttpRequest>> sentTo(const std::string& target) const {
    std::vector<std::shared_ptr<const engine::HttpRequest>> out;
    for (const auto& r : scripted->sent()) {
      if (r->url() == target) out.push_back(r);
    }
    return out;
  }
  void steps(int count) { loop.steps(count); }
  // Stored image files first to last of a folder, with the given content.
  void storeImages(const std::string& folder, const std::string& prefix, int first, int last,
                   const std::string& bytes = "x") const {
    engine::Files::shared().createDir(dir.path() + folder);
    for (int n = first; n <= last; ++n) {
      std::ofstream(dir.path() + folder + "/" + engine::strf("%s%05d.enc", prefix.c_str(), n), std::ios::binary)
          << bytes;
    }
  }

  TempDir dir;
  std::shared_ptr<engine::ScriptedTransport> scripted = std::make_shared<engine::ScriptedTransport>();
  engine::MiniLoop loop{engine::Http::shared()};
};
