/*
 * Resolves names to full paths and does whole-file work on the result. The const operations go
 * through resolveForRead or resolveForWrite, where an empty string means refused or not found,
 * while the static ones use the path they are given. The search paths and the writable directory
 * are shared between threads under mutex_; they are copied out first, so no disk access happens
 * with the lock held.
 */
#include "engine/platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string defaultWritableDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "quillmar/";
  if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/quillmar/";
  return "/tmp/quillmar/";
}

bool statIs(const std::string& path, mode_t kind) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// write may take fewer bytes than asked, so the loop goes on from the count done. A call
// interrupted by a signal is repeated, and a return of 0 counts as failure because retrying it
// could loop forever.
bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Files& Files::shared() {
  static Files files;
  return files;
}

// Compares whole components between slashes, so "a/.." is caught at its second component while
// "a..b" passes.
bool Files::hasParentStep(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return true;
    start = end + 1;
  }
  return false;
}

bool Files::isSafeName(const std::string& name) {
  return !name.empty() && name.front() != '/' && !hasParentStep(name);
}

void Files::appendSearchPath(const std::string& dir) {
  // The slash is added before the search for duplicates, so "res" and "res/" count as one entry.
  const std::string entry = withSlash(dir);
  std::lock_guard<std::mutex> lock(mutex_);
  if (std::find(searchPaths_.begin(), searchPaths_.end(), entry) == searchPaths_.end()) {
    searchPaths_.push_back(entry);
  }
}

void Files::setSearchPaths(const std::vector<std::string>& dirs) {
  {
    // This lock must end before the loop below: appendSearchPath takes the same mutex, which is
    // not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
  }
  for (const auto& dir : dirs) appendSearchPath(dir);
}

std::vector<std::string> Files::searchPaths() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return searchPaths_;
}

std::string Files::fullPath(const std::string& name) const {
  if (!isSafeName(name)) {
    log("Files: refused name \"%s\"", name.c_str());
    return {};
  }
  // The order of the search paths is their priority, since the first directory with a regular file
  // of that name wins.
  for (const auto& dir : searchPaths()) {
    const std::string candidate = dir + name;
    if (statIs(candidate, S_IFREG)) return candidate;
  }
  return {};
}

std::string Files::writableDir() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The default is worked out on each call while no directory is set, so setWritableDir("") brings
  // it back.
  return writableDir_.empty() ? defaultWritableDir() : writableDir_;
}

void Files::setWritableDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(mutex_);
  writableDir_ = dir.empty() ? std::string() : withSlash(dir);
}

std::string Files::resolveForRead(const std::string& path) const {
  if (path.empty() || hasParentStep(path)) return {};
  if (path.front() == '/') return path;
  return fullPath(path);
}

std::string Files::resolveForWrite(const std::string& path) const {
  if (path.empty() || hasParentStep(path)) {
    log("Files: refused path \"%s\"", path.c_str());
    return {};
  }
  // writableDir() locks mutex_, so this must not be called with the mutex held.
  return path.front() == '/' ? path : writableDir() + path;
}

bool Files::exists(const std::string& path) const {
  const std::string full = resolveForRead(path);
  return !full.empty() && statIs(full, S_IFREG);
}

bool Files::dirExists(const std::string& path) const {
  // Resolved as for a write, so a relative directory is looked for below the writable directory
  // and not in the search paths.
  const std::string full = resolveForWrite(path);
  return !full.empty() && statIs(full, S_IFDIR);
}

bool Files::createDir(const std::string& path) const {
  const std::string full = resolveForWrite(path);
  if (full.empty()) return false;
  // EEXIST also comes back when a plain file has that name, so the type is checked before
  // reporting success.
  if (::mkdir(full.c_str(), 0755) == 0 || errno == EEXIST) return statIs(full, S_IFDIR);
  return false;
}

std::string Files::readBytes(const std::string& path) const {
  const std::string full = resolveForRead(path);
  if (full.empty()) return {};
  std::ifstream in(full, std::ios::binary);
  if (!in) return {};
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Files::writeBytes(const std::string& path, const std::string& bytes, Durability durability) const {
  const std::string full = resolveForWrite(path);
  return !full.empty() && writeAtomically(full, bytes, 0644, durability);
}

namespace {

// A temporary file is named after its file, this mark and mkstemp's six random characters.
constexpr char kTemporaryMark[] = ".tmp-";
// sizeof counts the terminating zero, so the mark's length is 5.
constexpr size_t kMarkLength = sizeof(kTemporaryMark) - 1;
constexpr size_t kRandomChars = 6;

// The length of the file name (never empty) at the start of a temporary file's name; npos for
// a name that is not a temporary's.
size_t temporaryStem(const std::string& name) {
  // With 11 characters or fewer (5 + 6) nothing would be left for the file name.
  if (name.size() <= kMarkLength + kRandomChars) return std::string::npos;
  // "settings.json.tmp-aB3xY9" has 24 characters, so the stem is 24 - 6 - 5 = 13, the length of
  // "settings.json".
  const size_t stem = name.size() - kRandomChars - kMarkLength;
  const bool random = std::all_of(name.end() - kRandomChars, name.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return random && name.compare(stem, kMarkLength, kTemporaryMark) == 0 ? stem : std::string::npos;
}

// dir must end in "/", since entry names are appended to it directly. A folder that can't be
// opened is passed over silently.
void removeEntries(const std::string& dir, const std::function<bool(const std::string&)>& stale) {
  DIR* folder = ::opendir(dir.c_str());
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (stale(name)) ::unlink((dir + name).c_str());
  }
  ::closedir(folder);
}

}  // namespace

bool Files::writeAtomically(const std::string& path, const std::string& bytes, mode_t mode, Durability durability) {
  // The temporary lies in the target's own directory because rename can't move a file across file
  // systems. mkstemp overwrites the X's in place, so temp then holds the real name.
  std::string temp = path + kTemporaryMark + std::string(kRandomChars, 'X');
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    log("Files: cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  const bool written = writeAll(fd, bytes) && (durability == Durability::Cached || ::fsync(fd) == 0);
  // Closed even after a failed write, so the descriptor doesn't leak. A failed close counts as a
  // failed write, because some file systems report write errors only there.
  const bool closed = ::close(fd) == 0;
  // mkstemp creates the file as 0600. The mode is set before the rename, so the new file never
  // appears under its final name with the wrong one.
  if (!written || !closed || ::chmod(temp.c_str(), mode) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    log("Files: cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

// A leftover looks the same as a temporary still being written, so call this only while no write
// of path is running.
void Files::removeStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  const std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
  removeEntries(dir, [&file](const std::string& name) {
    // The stem's length must match too: for "a.json", the temporary of "a.json.bak" has stem 10,
    // not 6, and stays.
    return temporaryStem(name) == file.size() && name.compare(0, file.size(), file) == 0;
  });
}

void Files::removeStaleTemporariesIn(const std::string& dir) {
  removeEntries(withSlash(dir), [](const std::string& name) { return temporaryStem(name) != std::string::npos; });
}

int64_t Files::fileSize(const std::string& path) const {
  const std::string full = resolveForRead(path);
  struct stat st {};
  // A directory or other non-regular file answers -1 as well.
  if (full.empty() || ::stat(full.c_str(), &st) != 0 || (st.st_mode & S_IFMT) != S_IFREG) return -1;
  return static_cast<int64_t>(st.st_size);
}

}  // namespace engine
