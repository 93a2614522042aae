/*
 * Keeps the settings in a map and writes them to disk behind the callers' backs. Setters change
 * the map under mutex_ and raise generation_ through touched(); the store is unsaved while
 * generation_ differs from written_. The writer thread sleeps until due_ and then calls flush(),
 * which copies the map under mutex_ but serialises and writes with only fileMutex_ held. Where
 * both locks are needed, fileMutex_ is taken first; the reverse order could deadlock.
 */
#include "engine/platform/Prefs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// The writable directory may not exist yet on a fresh machine. What it creates only the
// player may enter: the store holds the API token.
void createParents(const std::string& path) {
  // The search starts at 1 to skip the root slash, and the last component is left out as the file
  // itself: "/a/b/settings.json" makes "/a" and "/a/b". Results of mkdir are ignored, since a
  // folder that exists is the usual case and a missing one makes the write fail.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

}  // namespace

Prefs& Prefs::shared() {
  // The path is fixed on the first call, so a different writable directory must be set before
  // then.
  static Prefs prefs(Files::shared().writableDir() + "settings.json");
  return prefs;
}

Prefs::Prefs(std::string path) : path_(std::move(path)) {
  // Loading comes before the thread starts, so it needs no lock here.
  load();
  writer_ = std::thread([this] { writerLoop(); });
}

Prefs::~Prefs() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The lock is released above because the writer needs it to see stopping_ and leave. Once it has
  // joined, the flush below saves the changes still pending.
  writer_.join();
  flush();
}

int Prefs::getInt(const std::string& key, int fallback) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  log("Prefs: \"%s\" holds a text, not an int", key.c_str());
  return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  std::shared_ptr<const PrefsText> composed;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    if (std::holds_alternative<int>(it->second)) {
      log("Prefs: \"%s\" holds an int, not a text", key.c_str());
      return fallback;
    }
    // Only the pointer is taken under the lock. text() then runs without blocking other threads,
    // and the shared pointer keeps the value alive if the key is replaced meanwhile.
    composed = std::get<std::shared_ptr<const PrefsText>>(it->second);
  }
  return composed->text();
}

std::shared_ptr<const PrefsText> Prefs::getText(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return nullptr;
  auto* composed = std::get_if<std::shared_ptr<const PrefsText>>(&it->second);
  return composed ? *composed : nullptr;
}

void Prefs::setInt(const std::string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_[key] = value;
  touched();
}

void Prefs::setString(const std::string& key, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_[key] = value;
  touched();
}

void Prefs::setText(const std::string& key, std::shared_ptr<const PrefsText> value) {
  std::lock_guard<std::mutex> lock(mutex_);
  values_[key] = std::move(value);
  touched();
}

void Prefs::adoptText(const std::string& key, const std::string& plain, std::shared_ptr<const PrefsText> value) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return;
  const std::string* held = std::get_if<std::string>(&it->second);
  // The key may have been set anew since the caller read plain; comparing again under the lock
  // keeps that newer value from being overwritten.
  if (held && *held == plain) it->second = std::move(value);
}

bool Prefs::has(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return values_.count(key) != 0;
}

void Prefs::remove(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (values_.erase(key) != 0) touched();
}

void Prefs::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  values_.clear();
  touched();
}

void Prefs::touched() {
  // Only the first change after a write arms the writer: waking it on every
  // set would cost a thread switch per set while tables arrive.
  if (generation_ == written_) {
    // The delay counts from the first unsaved change and later ones don't extend it: with 2 s,
    // sets at 0 s and 1.5 s are both written at about 2 s.
    due_ = std::chrono::steady_clock::now() + delay_;
    wake_.notify_all();
  }
  ++generation_;
}

bool Prefs::flush() {
  // The file lock is taken before the snapshot so writes reach the disk in order.
  std::lock_guard<std::mutex> fileLock(fileMutex_);
  std::map<std::string, Value> snapshot;
  std::string path;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation_ == written_) return true;
    // A PrefsText is copied as a pointer only, and its text is made later, outside mutex_.
    snapshot = values_;
    path = path_;
    generation = generation_;
  }
  createParents(path);
  // On failure written_ stays as it was, so the store still counts as unsaved and the writer tries
  // again.
  if (!Files::writeAtomically(path, serialise(snapshot), 0600)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  // Records the generation of the snapshot, not the current one. If 5 was copied and a set made it
  // 6 during the write, written_ becomes 5 and the newer change is still due.
  if (path == path_ && generation > written_) written_ = generation;
  return true;
}

// Each wake-up goes back through all the conditions, so a spurious one or a moved due_ does no
// harm.
void Prefs::writerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (generation_ == written_) {
      wake_.wait(lock);
    } else if (std::chrono::steady_clock::now() < due_) {
      wake_.wait_until(lock, due_);
    } else {
      // This time also serves changes made during the write, because touched() sets no new one
      // while the store is unsaved.
      due_ = std::chrono::steady_clock::now() + delay_;  // the next try, should this one fail
      // flush() locks mutex_ itself, so holding it here would deadlock.
      lock.unlock();
      flush();
      lock.lock();
    }
  }
}

// Works on the snapshot and so needs no lock. Explicit lengths keep texts with zero bytes whole. A
// PrefsText becomes an ordinary JSON string, so after a reload getText answers null until the
// value is adopted or set again.
std::string Prefs::serialise(const std::map<std::string, Value>& values) const {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  for (const auto& [key, value] : values) {
    writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
    if (const int* i = std::get_if<int>(&value)) {
      writer.Int(*i);
    } else if (const std::string* s = std::get_if<std::string>(&value)) {
      writer.String(s->data(), static_cast<rapidjson::SizeType>(s->size()));
    } else {
      const std::string text = std::get<std::shared_ptr<const PrefsText>>(value)->text();
      writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
    }
  }
  writer.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

void Prefs::load() {
  // No write of this store can be under way: load() runs before the writer starts or with
  // fileMutex_ held.
  Files::removeStaleTemporaries(path_);
  const std::string text = Files::shared().readBytes(path_);
  if (text.empty()) return;
  rapidjson::Document doc;
  // RapidJSON's default parser recurses for each nesting level, so the depth is checked on the raw
  // text before parsing.
  const bool shallow = JsonDepth::within(text);
  if (shallow) doc.Parse(text.data(), text.size());
  if (!shallow || doc.HasParseError() || !doc.IsObject()) {
    const std::string aside = path_ + ".corrupt";
    // Moved away so the next flush doesn't replace it; an earlier ".corrupt" file is overwritten.
    std::rename(path_.c_str(), aside.c_str());
    log("Prefs: %s is unreadable, kept as %s; starting empty", path_.c_str(), aside.c_str());
    return;
  }
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    std::string key(it->name.GetString(), it->name.GetStringLength());
    // IsInt holds only for whole numbers that fit an int, so 3000000000 and 1.5 are skipped.
    if (it->value.IsInt()) {
      values_[key] = it->value.GetInt();
    } else if (it->value.IsString()) {
      values_[key] = std::string(it->value.GetString(), it->value.GetStringLength());
    } else {
      log("Prefs: skipped \"%s\", neither an int nor a text", key.c_str());
    }
  }
}

void Prefs::setPath(const std::string& path) {
  std::lock_guard<std::mutex> fileLock(fileMutex_);
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = path;
  values_.clear();
  // Equal counters mark the store as saved, which fits values just read from the file. Unsaved
  // changes for the old path are dropped, so flush first to keep them.
  generation_ = written_ = 0;
  load();
}

std::string Prefs::path() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return path_;
}

void Prefs::setAutoFlushDelay(std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  delay_ = delay;
  // Restarts the wait of pending changes with the new delay; the wake-up makes a writer asleep
  // until the old time look at due_ again.
  if (generation_ != written_) due_ = std::chrono::steady_clock::now() + delay_;
  wake_.notify_all();
}

}  // namespace engine
