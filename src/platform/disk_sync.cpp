/*
 * Keeps one open descriptor per disk device, so that a flush waits once for every disk the program
 * writes to. Each folder must be given to Watch before Flush covers it; folders on the same device
 * share one entry, and the destructor closes every descriptor.
 */
#include "platform/disk_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pf {

namespace {
std::string Reason(int err) { return std::strerror(err); }
}  // namespace

DiskFlush::~DiskFlush() {
  for (const Disk& d : disks_) ::close(d.fd);
}

bool DiskFlush::Watch(const std::string& dir, std::string* error) {
  struct stat st;
  // Errors are written through the pointer, so it must point to a string.
  if (::stat(dir.c_str(), &st) != 0) {
    *error = dir + ": cannot look at the folder (" + Reason(errno) + ")";
    return false;
  }
  // A folder on a disk already watched adds nothing; the first folder's name stays the one
  // reported.
  for (const Disk& d : disks_)
    if (d.device == st.st_dev) return true;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = dir + ": cannot open the folder (" + Reason(errno) + ")";
    return false;
  }
  disks_.push_back({st.st_dev, fd, dir});
  return true;
}

bool DiskFlush::Flush([[maybe_unused]] std::string* error) {
  for ([[maybe_unused]] const Disk& d : disks_) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // One wait for the whole disk; it also reports a write that failed in the background
    // since the folder was opened.
    if (::syncfs(d.fd) != 0) {
      *error = d.dir + ": cannot make sure the files written there are on the disk (" + Reason(errno) + ")";
      // Stops at the first disk that fails; the disks after it are not flushed.
      return false;
    }
#else
    ::sync();
#endif
  }
  // With no folder watched, nothing is flushed and the call succeeds.
  return true;
}

}  // namespace pf
