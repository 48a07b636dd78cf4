#include "platform/disk_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace pf {

namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name of the same folder that no other write uses, this game's or another's.
std::string SyncedTempPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + "." + std::to_string(::getpid()) + "-s" + std::to_string(counter++) + ".tmp";
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool SyncFolderChecked(const std::string& dir, std::string* error) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = dir + ": cannot open the folder to sync it (" + Reason(errno) + ")";
    return false;
  }
  const bool synced = ::fsync(fd) == 0;
  const int err = errno;
  ::close(fd);
  if (!synced) *error = dir + ": cannot sync the folder to disk (" + Reason(err) + ")";
  return synced;
}

bool WriteFileSynced(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  const std::string temp = SyncedTempPath(path);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = path + ": cannot write (" + Reason(errno) + ")";
    return false;
  }
  const char* failed = nullptr;
  int err = 0;
  auto note = [&](const char* what) {
    failed = what;
    err = errno;
  };
  if (!WriteAll(fd, bytes)) note("cannot write");
  else if (::fsync(fd) != 0) note("cannot flush to disk");
  if (::close(fd) != 0 && !failed) note("cannot close");
  if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) note("cannot replace");
  if (failed) {
    ::unlink(temp.c_str());
    *error = path + ": " + failed + " (" + Reason(err) + "); the previous file is kept";
    return false;
  }
  return SyncFolderChecked(FolderOf(path), error);
}

DiskFlush::~DiskFlush() {
  for (const Disk& d : disks_) ::close(d.fd);
}

bool DiskFlush::Watch(const std::string& dir, std::string* error) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) {
    *error = dir + ": cannot look at the folder (" + Reason(errno) + ")";
    return false;
  }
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

bool DiskFlush::Flush(std::string* error) {
  for (const Disk& d : disks_) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // One wait for the whole disk; it also reports a write that failed in the background
    // since the folder was opened.
    if (::syncfs(d.fd) != 0) {
      *error = d.dir + ": cannot make sure the files written there are on the disk (" + Reason(errno) + ")";
      return false;
    }
#else
    ::sync();
#endif
  }
  return true;
}

}  // namespace pf
