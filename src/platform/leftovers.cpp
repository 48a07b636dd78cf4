#include "platform/leftovers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

namespace pf {

namespace {

std::string Reason(int err) { return std::strerror(err); }

std::string DirOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void WalkForLeftovers(const std::string& dir, int depth, Leftovers* found) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> folders;
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    const std::string path = JoinPath(dir, entry);
    std::string name;
    long pid = 0;
    if (ParseTempName(entry, &name, &pid)) {
      found->temporaries.push_back(path);
    } else if (EndsWith(entry, ".pair") && entry.size() > 5) {
      found->records.push_back(path);
    } else if (depth > 0) {
      bool isFolder = e->d_type == DT_DIR;
      struct stat st;
      if (e->d_type == DT_UNKNOWN) isFolder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      if (isFolder) folders.push_back(path);
    }
  }
  ::closedir(d);
  for (const std::string& folder : folders) WalkForLeftovers(folder, depth - 1, found);
}

int64_t Nanoseconds(const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

// When the process numbered pid started, in nanoseconds since the epoch to within a
// second, or -1 where the system does not tell.
int64_t ProcessStartNs(long pid) {
  std::vector<uint8_t> stat, bootStat;
  std::string ignored;
  if (!ReadWholeFile("/proc/" + std::to_string(pid) + "/stat", &stat, &ignored, 4096) ||
      !ReadWholeFile("/proc/stat", &bootStat, &ignored, 1 << 20))
    return -1;
  // The fields after the program's name, which may hold spaces, in brackets: the start
  // time is the 22nd field, in clock ticks after the boot.
  const std::string line(stat.begin(), stat.end()), boot(bootStat.begin(), bootStat.end());
  const size_t close = line.rfind(')'), btime = boot.find("\nbtime ");
  if (close == std::string::npos || btime == std::string::npos) return -1;
  const char* p = line.c_str() + close + 1;
  for (int field = 3; field < 22 && *p; ++field) {
    while (*p == ' ') ++p;
    while (*p && *p != ' ') ++p;
  }
  const long long ticks = std::strtoll(p, nullptr, 10), bootSeconds = std::strtoll(boot.c_str() + btime + 7, nullptr, 10);
  const long perSecond = ::sysconf(_SC_CLK_TCK);
  if (ticks <= 0 || bootSeconds <= 0 || perSecond <= 0) return -1;
  return bootSeconds * 1'000'000'000 + ticks * (1'000'000'000 / perSecond);
}

// Whether the process numbered pid may still be writing a temporary it last wrote at
// writtenNs. Not when no process has that number, nor when the process that has it
// started after the write (the number was given again); the process asking wrote
// nothing yet, so a temporary of its own number that is older than it is another's.
bool WriterMayRun(long pid, int64_t writtenNs) {
  if (pid <= 0 || pid == ::getpid()) return false;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
  const int64_t started = ProcessStartNs(pid);
  return started < 0 || started <= writtenNs + 2'000'000'000;  // the boot time is told in whole seconds
}

// Whether a folder holds a pair record: its temporaries may still be wanted.
bool HoldsRecord(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (const dirent* e = ::readdir(d))
    if (EndsWith(e->d_name, ".pair")) found = true;
  ::closedir(d);
  return found;
}

}  // namespace

Leftovers FindLeftovers(const std::string& root, int depth) {
  Leftovers found;
  WalkForLeftovers(root, depth, &found);
  std::sort(found.records.begin(), found.records.end());
  std::sort(found.temporaries.begin(), found.temporaries.end());
  return found;
}

bool PairOfRecord(const std::string& recordPath, FilePair* pair) {
  const std::string dir = DirOf(recordPath), name = BaseName(recordPath);
  if (!EndsWith(name, ".pair") || name.size() <= 5) return false;
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (!ReadWholeFile(recordPath, &bytes, &ignored, 4096)) return false;
  ByteReader reader(bytes);
  if (reader.ReadTextLine() != kPairHeader) return false;
  std::string names[3];
  for (std::string& file : names) {
    long pid = 0;
    const std::string temp = reader.ReadTextLine();
    if (!temp.empty() && !ParseTempName(temp, &file, &pid)) return false;
  }
  if (names[0] != name.substr(0, name.size() - 5) || names[1].empty()) return false;
  *pair = FilePair{dir, names[0], names[1], names[2]};
  return true;
}

int RemoveOrphanTemporaries(const std::vector<std::string>& temporaries, int64_t startedAtNs, std::string* problem) {
  int removed = 0;
  std::map<std::string, bool> recordIn;  // folder: holds a pair record
  for (const std::string& path : temporaries) {
    std::string name;
    long pid = 0;
    struct stat st;
    if (!ParseTempName(BaseName(path), &name, &pid) || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    const int64_t written = Nanoseconds(st.st_mtim);
    if (written >= startedAtNs || WriterMayRun(pid, written)) continue;
    const std::string dir = DirOf(path);
    if (!recordIn.count(dir)) recordIn[dir] = HoldsRecord(dir);
    if (recordIn[dir]) continue;
    if (::unlink(path.c_str()) == 0) {
      ++removed;
    } else if (errno != ENOENT) {
      *problem += (problem->empty() ? "" : "; ") + path + ": cannot remove (" + Reason(errno) + ")";
    }
  }
  return removed;
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
          Nanoseconds(st.st_mtim)};
}

HeldFileLock::HeldFileLock(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644)) {
  if (fd_ < 0) {
    error_ = path + ": cannot open (" + Reason(errno) + ")";
    return;
  }
  for (;;) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      state_ = State::kHeld;
      return;
    }
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) state_ = State::kInUse;
    else error_ = path + ": cannot lock (" + Reason(errno) + ")";
    return;
  }
}

HeldFileLock::~HeldFileLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace pf
