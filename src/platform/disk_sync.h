#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

// Getting files onto the disk itself, every step checked: for writes a power cut must not
// undo behind the back of a record that vouches for them. Each failure names the file or
// folder and the problem.

// Syncs a folder's entries (names made, replaced or removed in it).
bool SyncFolderChecked(const std::string& dir, std::string* error);

// Writes a file that must survive a power cut whole: a temporary in the same folder,
// flushed to disk, renamed over the file, then the folder synced. On failure before the
// rename the old file is untouched and the temporary removed.
bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

// Puts everything written to a disk onto it in one wait, however many files that was
// (syncing them one by one would wait for the disk once per file). Watch each folder
// before writing into it: a write that fails on its way to the disk after that is
// reported by Flush, also one the system carried out in the background.
class DiskFlush {
 public:
  DiskFlush() = default;
  ~DiskFlush();
  DiskFlush(const DiskFlush&) = delete;
  DiskFlush& operator=(const DiskFlush&) = delete;

  // Notes the disk that holds dir (once per disk).
  bool Watch(const std::string& dir, std::string* error);
  // Waits until everything written to the watched disks is on them.
  bool Flush(std::string* error);

 private:
  struct Disk {
    dev_t device;
    int fd;
    std::string dir;
  };
  std::vector<Disk> disks_;
};

}  // namespace pf
