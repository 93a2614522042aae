#pragma once
// The settings store: named ints and texts, kept in memory and persisted as
// one JSON file in the writable directory.
//
// - Absent is not empty: an absent key answers the default, a stored "" answers "".
// - A read of the other type (getInt of a text) answers the default and logs.
// - Thread-safe: any thread may read while the main thread writes; a get
//   answers a copy. A set only updates memory and never serialises the store.
// - Persistence is an atomic file replacement on flush(), about two seconds
//   after a write (a background writer), and when the store is destroyed (quit).
// - A file that cannot be read as the store's JSON is kept aside as
//   "<file>.corrupt" and the store starts empty.
// - A large text that changes often may be held as a PrefsText, which its owner
//   replaces in its own form and which becomes text only when it is written.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

#include "engine/platform/PrefsText.h"

namespace engine {

class Prefs {
 public:
  // The store of the game, at Files::shared().writableDir() + "settings.json",
  // loaded on first use.
  static Prefs& shared();

  // A store persisted at path (tests use a temporary file).
  explicit Prefs(std::string path);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  int getInt(const std::string& key, int fallback = 0) const;
  void setInt(const std::string& key, int value);
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  void setString(const std::string& key, const std::string& value);
  // getString of the key answers value->text().
  void setText(const std::string& key, std::shared_ptr<const PrefsText> value);
  // The value set by setText or adopted by adoptText; null when the key holds anything else.
  std::shared_ptr<const PrefsText> getText(const std::string& key) const;
  // Holds value in place of the plain text of key, which must read the same: only while
  // the key still holds exactly plain. Not a change, so nothing is written for it.
  void adoptText(const std::string& key, const std::string& plain, std::shared_ptr<const PrefsText> value);

  bool has(const std::string& key) const;
  void remove(const std::string& key);
  void clear();

  // Writes the store now when it changed since the last write; false when the write failed.
  bool flush();

  // Tests: persist somewhere else from now on (reloads from that file), and
  // a shorter or longer delay for the background write.
  void setPath(const std::string& path);
  std::string path() const;
  void setAutoFlushDelay(std::chrono::milliseconds delay);

 private:
  using Value = std::variant<int, std::string, std::shared_ptr<const PrefsText>>;

  void load();
  void touched();  // under mutex_
  void writerLoop();
  std::string serialise(const std::map<std::string, Value>& values) const;

  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  std::string path_;
  uint64_t generation_ = 0;  // bumped by every change
  uint64_t written_ = 0;     // the generation on disk
  std::chrono::milliseconds delay_{2000};
  std::chrono::steady_clock::time_point due_;
  bool stopping_ = false;
  std::condition_variable wake_;
  std::mutex fileMutex_;  // one file write at a time
  std::thread writer_;
};

}  // namespace engine
