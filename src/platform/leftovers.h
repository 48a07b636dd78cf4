#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace pf {

// What keeps a program folder tidy and its players apart: the leftovers of interrupted
// writes, who a file is, and the mark that a game is playing in a folder.

// What interrupted writes can leave in a program folder: pair records ("<file>.pair") and
// temporaries ("<file>.<process>-<n>.tmp"), found in one walk of the folder and its
// subfolders down to `depth` levels (links are not followed).
struct Leftovers {
  std::vector<std::string> records;      // paths
  std::vector<std::string> temporaries;  // paths
};
Leftovers FindLeftovers(const std::string& root, int depth);
// The pair a record found on disk belongs to, as the record names it: its folder, its
// first file (the record's name without ".pair") and the files of the temporaries it
// lists. False for a file that is not a record this game writes.
bool PairOfRecord(const std::string& recordPath, FilePair* pair);
// Removes the temporaries whose writer is gone: last written before `startedAt` (seconds
// since the epoch; the running game's start) by a process that no longer runs, or whose
// number another process took since. A temporary in a folder that still holds a pair
// record is kept, as is one that a running process may still be writing. Returns how
// many went; *problem names any that could not be removed.
int RemoveOrphanTemporaries(const std::vector<std::string>& temporaries, int64_t startedAt, std::string* problem);

// Who a file is, to tell whether someone replaced it since it was last looked at: a save
// writes a new file (a new inode) over the old one.
struct FileIdentity {
  bool exists = false;
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::string& path);

// An exclusive lock on a file of its own (made when missing), taken without waiting and
// held for as long as the object lives: the mark that a game plays in a folder. It is never
// the folder's own lock, which the file pairs take for each step.
class HeldFileLock {
 public:
  enum class State { kHeld, kInUse, kFailed };
  explicit HeldFileLock(const std::string& path);
  ~HeldFileLock();
  HeldFileLock(const HeldFileLock&) = delete;
  HeldFileLock& operator=(const HeldFileLock&) = delete;
  State Status() const { return state_; }
  // Why it failed: "<path>: cannot lock (No locks available)".
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  State state_ = State::kFailed;
  std::string error_;
};

}  // namespace pf
