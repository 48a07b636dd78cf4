#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace pf {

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
