#pragma once
// The file service: resource search paths, the writable directory and whole-
// file reads and writes.
//
// Names that come from data (a file name built from a server answer) must not
// leave the folders they are meant for: every operation refuses a path with a
// ".." component, and fullPath also refuses a leading "/".
// Other operations take a path: an absolute one is used as it is; a relative
// one is looked up through the search paths for reads, and is taken below the
// writable directory for writes and createDir.
#include <sys/types.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class Files {
 public:
  static Files& shared();

  // Appends a directory (a "/" is added when missing); duplicates are ignored.
  void appendSearchPath(const std::string& dir);
  void setSearchPaths(const std::vector<std::string>& dirs);
  std::vector<std::string> searchPaths() const;
  // The first search path holding name as a regular file, or "" when none
  // (or when the name is refused).
  std::string fullPath(const std::string& name) const;

  // Always ends in "/". Defaults to $XDG_DATA_HOME (or ~/.local/share) + "/quillmar/".
  std::string writableDir() const;
  void setWritableDir(const std::string& dir);

  bool exists(const std::string& path) const;     // a regular file
  bool dirExists(const std::string& path) const;
  bool createDir(const std::string& path) const;  // one level; true if it is there
  // The whole file; empty when it is missing or unreadable.
  std::string readBytes(const std::string& path) const;
  std::string readText(const std::string& path) const { return readBytes(path); }
  // What a write waits for. Either way the file is replaced atomically, through a temporary
  // file beside it and a rename: a reader finds the old file or the whole new one, never a
  // part, and a write cut short leaves only its temporary file behind.
  enum class Durability {
    // Flushed to the disk before the rename: the new file outlives a power cut.
    Synced,
    // Left to the kernel to write back, for files the game fetches again when they are lost;
    // after a power cut one may be missing or empty, which reads as no image.
    Cached,
  };
  bool writeBytes(const std::string& path, const std::string& bytes, Durability durability = Durability::Synced) const;
  int64_t fileSize(const std::string& path) const;  // -1 when missing

  static bool isSafeName(const std::string& name);  // no ".." component, no leading "/"
  static bool hasParentStep(const std::string& path);
  // Writes bytes to path through a temporary file beside it; false on any failure. The file
  // gets the mode, whatever the umask.
  static bool writeAtomically(const std::string& path, const std::string& bytes, mode_t mode = 0644,
                              Durability durability = Durability::Synced);
  // Deletes the temporary files that writes of path interrupted by a kill left beside it.
  static void removeStaleTemporaries(const std::string& path);
  // The same for every file of a directory: deletes each temporary file an interrupted write
  // left there, and nothing else.
  static void removeStaleTemporariesIn(const std::string& dir);

 private:
  std::string resolveForRead(const std::string& path) const;
  std::string resolveForWrite(const std::string& path) const;

  mutable std::mutex mutex_;
  std::vector<std::string> searchPaths_;
  std::string writableDir_;
};

}  // namespace engine
