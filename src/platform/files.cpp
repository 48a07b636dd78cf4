#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace pf {

namespace {
std::string Reason(int err) { return std::strerror(err); }

std::string DirOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}
}  // namespace

namespace {

// What a path names when it is not a file the game can read.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// A temporary name no other write uses, this game's or another running game's.
std::string TempPath(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// 0, or why the folder's entries could not be flushed to disk. A file system that has no
// way to flush a folder says EINVAL: there is nothing to flush.
int FlushFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
  ::close(fd);
  return err;
}

// Adds a sentence to what the player should learn of a step that worked.
void Warn(std::string* warning, const std::string& text) {
  if (!warning) return;
  if (!warning->empty()) *warning += "; also ";
  *warning += text;
}

// Writes bytes to temp, flushed and synced when asked. On failure the temporary is gone
// and *error names `path`, the file the temporary stands for.
bool WriteTemp(const std::string& path, const std::string& temp, const std::vector<uint8_t>& bytes,
               bool syncToDisk, std::string* error) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = path + ": cannot save (" + Reason(errno) + ")";
    return false;
  }
  auto fail = [&](const char* what, int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    *error = path + ": " + what + " (" + Reason(err) + "); the previous file is kept";
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write", errno);
    }
    done += static_cast<size_t>(n);
  }
  if (syncToDisk && ::fsync(fd) != 0) return fail("cannot flush to disk", errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    *error = path + ": cannot close (" + Reason(err) + "); the previous file is kept";
    return false;
  }
  return true;
}

// Holds a folder's lock for as long as it lives; every writer and reader of a file pair
// in that folder takes it, so their steps never interleave. Another game's lock is waited
// for at most kFolderLockWaitMs, polled, so that a game stopped while it holds the lock
// (in a debugger, by Ctrl-Z) never freezes this one.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
      openError_ = errno;
      return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFolderLockWaitMs);
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        lockError_ = errno;
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        busy_ = true;
        return;
      }
      const timespec pause{0, 2'000'000};
      ::nanosleep(&pause, nullptr);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Opened() const { return fd_ >= 0; }
  int OpenError() const { return openError_; }
  // Another game kept the folder locked for the whole wait.
  bool Busy() const { return busy_; }
  // Why the folder cannot be locked at all (0: it is locked, or busy).
  int LockError() const { return lockError_; }

 private:
  int fd_;
  int openError_ = 0;
  bool busy_ = false;
  int lockError_ = 0;
};

enum class Step { kRead, kWrite, kSettle };

// Whether a step on the pair can go ahead under `lock`. Not when the folder cannot be
// opened (missing, a file in its place) or another game keeps it locked: *error says so of
// the first file, the one the player looks for. A folder that cannot be locked at all is
// used without the lock, and *warning says so: a save that happens is worth more than one
// refused for a lock that only guards against a second game saving in the same instant.
bool StepMayGo(const FilePair& pair, const FolderLock& lock, Step step, std::string* error, std::string* warning) {
  const std::string first = JoinPath(pair.dir, pair.first);
  if (!lock.Opened()) {
    *error = first + ": cannot save or load here (" + Reason(lock.OpenError()) + ")";
    return false;
  }
  if (lock.Busy()) {
    *error = first + ": in use by another Pixelfront (it kept the folder locked for " +
             std::to_string(kFolderLockWaitMs / 1000) + " seconds); nothing was changed, try again in a moment";
    return false;
  }
  if (lock.LockError() != 0) {
    const char* done = step == Step::kWrite ? "saved" : step == Step::kRead ? "read" : "looked at";
    Warn(warning, first + ": " + done + " without locking the folder (" + Reason(lock.LockError()) +
                      "), so another Pixelfront saving here in the same instant could mix its files with these");
  }
  return true;
}

std::string RecordPath(const FilePair& pair) { return JoinPath(pair.dir, pair.first + ".pair"); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A temporary of this pair's file `name`: name.<anything>.tmp in the same folder.
bool IsTempOf(const std::string& entry, const std::string& name) {
  return !name.empty() && entry.find('/') == std::string::npos && StartsWith(entry, name + ".") &&
         EndsWith(entry, ".tmp") && entry.size() >= name.size() + 4;
}

// What settling left: nothing, or only warnings (kClean); an interrupted save or a stray
// record put aside (kSetAside); or a record that stands because the folder cannot be
// changed (kStuck: *error says why, and the pair is read where the record says it lies).
enum class Settled { kClean, kSetAside, kStuck };

// Where a pair's files are read: in their places, or where a standing record says.
struct PairPlaces {
  std::string first, second, companion;
};

PairPlaces PlacesOf(const FilePair& pair) {
  return {JoinPath(pair.dir, pair.first), JoinPath(pair.dir, pair.second),
          pair.companion.empty() ? "" : JoinPath(pair.dir, pair.companion)};
}

// A record as read from disk: the renames it asks for (temporary, file), or why it is not
// a record of this pair.
struct Record {
  std::vector<std::pair<std::string, std::string>> moves;
  std::string problem;
};

// A record of two names (written before pairs had companions) moves the pair's two files.
Record ReadRecord(const FilePair& pair, const std::string& path) {
  Record record;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadWholeFile(path, &bytes, &error, 4096)) {
    record.problem = error.substr(std::min(error.size(), path.size() + 2));  // the problem after "<path>: "
    return record;
  }
  ByteReader reader(bytes);
  const std::string header = reader.ReadTextLine();
  const std::string firstTemp = reader.ReadTextLine(), secondTemp = reader.ReadTextLine();
  const std::string companionTemp = reader.ReadTextLine();
  // Only names of this pair's own temporaries are acted on, whatever the record says.
  if (header != kPairHeader || !IsTempOf(firstTemp, pair.first) || !IsTempOf(secondTemp, pair.second)) {
    record.problem = "is not a record of a save this game made";
    return record;
  }
  record.moves = {{firstTemp, pair.first}, {secondTemp, pair.second}};
  if (!pair.companion.empty() && IsTempOf(companionTemp, pair.companion))
    record.moves.emplace_back(companionTemp, pair.companion);
  return record;
}

// Renames `name` of dir to the first free "<name>.stuck", "<name>.stuck2", ...: what an
// interrupted save left and the game cannot finish is kept for the player, out of the
// slot's way. 0 and the new name, or why it could not be moved.
int PutAside(const std::string& dir, const std::string& name, std::string* asName) {
  for (int n = 1; n < 100; ++n) {
    *asName = name + ".stuck" + (n == 1 ? "" : std::to_string(n));
    const std::string to = JoinPath(dir, *asName);
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) continue;
    return ::rename(JoinPath(dir, name).c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  return EEXIST;
}

// A record that names no temporaries of this pair (not written by the game, or damaged):
// nothing of the pair is moved, and the record goes out of the way.
Settled PutAsideStrayRecord(const FilePair& pair, const std::string& problem, std::string* warning) {
  const std::string record = RecordPath(pair);
  std::string aside;
  if (const int err = PutAside(pair.dir, pair.first + ".pair", &aside)) {
    Warn(warning, record + ": " + problem + ", and cannot be put aside (" + Reason(err) + ")");
    return Settled::kClean;
  }
  Warn(warning, record + ": " + problem + "; put aside as " + aside + ", the saved files are kept as they are");
  return Settled::kSetAside;
}

// Carries out a complete record: the temporaries it names that still exist are renamed
// into place, then it is removed. A rename refused (a folder where a file goes, a broken
// disk) leaves the files of the pair as they are and puts the record and its remaining
// temporaries aside, so the slot works again and nothing is lost.
Settled FinishRecord(const FilePair& pair, const Record& record, std::string* error, std::string* warning,
                     PairPlaces* places) {
  const std::string first = JoinPath(pair.dir, pair.first);
  size_t failedAt = record.moves.size();
  int failure = 0;
  for (size_t i = 0; i < record.moves.size() && failure == 0; ++i) {
    const std::string from = JoinPath(pair.dir, record.moves[i].first);
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) continue;  // renamed before the save was cut short
    if (::rename(from.c_str(), JoinPath(pair.dir, record.moves[i].second).c_str()) != 0) {
      failure = errno;
      failedAt = i;
    }
  }
  if (failure == 0) {
    // The record stays until the renames are on disk: the next settle removes it.
    if (const int err = FlushFolder(pair.dir)) {
      Warn(warning, first + ": the interrupted save was finished, but could not be flushed to disk (" + Reason(err) + ")");
      return Settled::kClean;
    }
    ::unlink(RecordPath(pair).c_str());
    if (const int err = FlushFolder(pair.dir))
      Warn(warning, first + ": the interrupted save was finished, but could not be flushed to disk (" + Reason(err) + ")");
    return Settled::kClean;
  }
  std::string aside;
  if (PutAside(pair.dir, pair.first + ".pair", &aside) != 0) {
    // Nothing in the folder can be changed now (made read-only after the kill, say): the
    // record stands, and the pair is read where the record says it lies.
    for (size_t i = failedAt; i < record.moves.size(); ++i) {
      const std::string temp = JoinPath(pair.dir, record.moves[i].first);
      std::string& place = record.moves[i].second == pair.first    ? places->first
                           : record.moves[i].second == pair.second ? places->second
                                                                   : places->companion;
      struct stat st;
      if (::lstat(temp.c_str(), &st) == 0) place = temp;
    }
    *error = first + ": cannot finish the interrupted save (" + Reason(failure) + ")";
    return Settled::kStuck;
  }
  std::string notAside;
  for (size_t i = failedAt; i < record.moves.size(); ++i) {
    std::string tempAside;
    struct stat st;
    if (::lstat(JoinPath(pair.dir, record.moves[i].first).c_str(), &st) != 0) continue;
    if (const int err = PutAside(pair.dir, record.moves[i].first, &tempAside))
      notAside += "; " + record.moves[i].first + " could not be put aside (" + Reason(err) + ") and is removed";
    else
      aside += ", " + tempAside;
  }
  const std::string kept = failedAt == 0 ? "the game saved before it is kept"
                                         : "only part of it is in place, so " + pair.first + " and " + pair.second +
                                               " may not belong together";
  Warn(warning, first + ": could not finish the interrupted save (" + Reason(failure) + "); " + kept +
                    ", and its files are put aside as " + aside + notAside);
  if (const int err = FlushFolder(pair.dir))
    Warn(warning, pair.dir + ": could not be flushed to disk (" + Reason(err) + ")");
  return Settled::kSetAside;
}

// The lock is held. A complete record is carried out; whatever temporaries remain belong
// to writes that never completed (their writer held the lock until the end).
Settled SettleLocked(const FilePair& pair, std::string* error, std::string* warning, PairPlaces* places) {
  *places = PlacesOf(pair);
  Settled settled = Settled::kClean;
  struct stat st;
  if (::lstat(RecordPath(pair).c_str(), &st) == 0) {
    const Record record = ReadRecord(pair, RecordPath(pair));
    settled = record.problem.empty() ? FinishRecord(pair, record, error, warning, places)
                                     : PutAsideStrayRecord(pair, record.problem, warning);
    if (settled == Settled::kStuck) return settled;
  }
  if (DIR* d = ::opendir(pair.dir.c_str())) {
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
      const std::string entry = e->d_name;
      if (IsTempOf(entry, pair.first) || IsTempOf(entry, pair.second) || IsTempOf(entry, pair.companion))
        stale.push_back(entry);
    }
    ::closedir(d);
    for (const std::string& entry : stale) ::unlink(JoinPath(pair.dir, entry).c_str());
  }
  return settled;
}

}  // namespace

bool ParseTempName(const std::string& entry, std::string* name, long* pid) {
  if (entry.find('/') != std::string::npos || !EndsWith(entry, ".tmp")) return false;
  const std::string stem = entry.substr(0, entry.size() - 4);
  const size_t dot = stem.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string tag = stem.substr(dot + 1);
  const size_t dash = tag.find('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == tag.size() || dash > 10 || tag.size() > 24) return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if (i != dash && !std::isdigit(static_cast<unsigned char>(tag[i]))) return false;
  *name = stem.substr(0, dot);
  *pid = std::stol(tag.substr(0, dash));
  return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error, size_t maxBytes) {
  bytes->clear();
  // Not blocking: a named pipe in a file's place must not hang the game.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = path + ": cannot open (" + Reason(errno) + ")";
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *error = path + ": cannot read (" + Reason(errno) + ")";
    ::close(fd);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    ::close(fd);
    *error = path + ": is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    *error = path + ": is " + KindOf(st.st_mode) + ", not a file the game can read";
    return false;
  }
  auto tooLarge = [&](uint64_t size) {
    ::close(fd);
    bytes->clear();
    *error = path + ": is too large (" + std::to_string(size) + " bytes; a game file holds at most " +
             std::to_string(maxBytes) + ")";
    return false;
  };
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return tooLarge(static_cast<uint64_t>(st.st_size));
  bytes->reserve(static_cast<size_t>(st.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = path + ": cannot read (" + Reason(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    bytes->insert(bytes->end(), buffer, buffer + n);
    // A file that grows while it is read is not read without end.
    if (bytes->size() > maxBytes) return tooLarge(bytes->size());
  }
  ::close(fd);
  return true;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error,
                     bool syncToDisk) {
  const std::string temp = TempPath(path);
  if (!WriteTemp(path, temp, bytes, syncToDisk, error)) return false;
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    *error = path + ": cannot replace (" + Reason(err) + "); the previous file is kept";
    return false;
  }
  if (!syncToDisk) return true;
  if (const int err = FlushFolder(DirOf(path))) {
    *error = path + ": written, but could not be flushed to disk (" + Reason(err) + ")";
    return false;
  }
  return true;
}

bool SyncFolder(const std::string& dir, std::string* error) {
  const int err = FlushFolder(dir);
  if (err != 0) *error = dir + ": cannot flush to disk (" + Reason(err) + ")";
  return err == 0;
}

bool SettleFilePair(const FilePair& pair, std::string* error, std::string* warning) {
  FolderLock lock(pair.dir);
  if (!StepMayGo(pair, lock, Step::kSettle, error, warning)) return false;
  PairPlaces places;
  return SettleLocked(pair, error, warning, &places) != Settled::kStuck;
}

namespace {

// The pair's files are written, recorded and renamed in this order.
struct Part {
  std::string path, temp;
  const std::vector<uint8_t>& bytes;
};

// The renames of a recorded pair. A refused rename after the first leaves the record
// standing, and settling at once tries what is left of it again: only when that fails
// too is the save reported as failed, with what became of it.
bool RenameParts(const FilePair& pair, const std::vector<Part>& parts, std::string* error, std::string* warning) {
  const std::string& firstPath = parts[0].path;
  if (::rename(parts[0].temp.c_str(), firstPath.c_str()) != 0) {
    const int err = errno;
    ::unlink(RecordPath(pair).c_str());
    for (const Part& part : parts) ::unlink(part.temp.c_str());
    *error = firstPath + ": cannot replace (" + Reason(err) + "); the previous files are kept";
    return false;
  }
  for (size_t i = 1; i < parts.size(); ++i)
    if (::rename(parts[i].temp.c_str(), parts[i].path.c_str()) != 0) {
      const int err = errno;
      std::string settleError, settleWarning;
      PairPlaces places;
      const Settled settled = SettleLocked(pair, &settleError, &settleWarning, &places);
      if (settled == Settled::kClean) {
        if (!settleWarning.empty()) Warn(warning, settleWarning);
        return true;
      }
      *error = parts[i].path + ": cannot replace (" + Reason(err) + "); " +
               (settled == Settled::kStuck ? "the save is finished when it is next loaded" : settleWarning);
      return false;
    }
  // The record stays until the renames are on disk: the next settle removes it.
  if (const int err = FlushFolder(pair.dir)) {
    Warn(warning, firstPath + ": saved, but could not be flushed to disk (" + Reason(err) + ")");
    return true;
  }
  ::unlink(RecordPath(pair).c_str());
  if (const int err = FlushFolder(pair.dir))
    Warn(warning, firstPath + ": saved, but could not be flushed to disk (" + Reason(err) + ")");
  return true;
}

}  // namespace

bool WriteFilePair(const FilePair& pair, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                   std::string* error, const std::vector<uint8_t>& companion, std::string* warning) {
  FolderLock lock(pair.dir);
  if (!StepMayGo(pair, lock, Step::kWrite, error, warning)) return false;
  PairPlaces places;
  if (SettleLocked(pair, error, warning, &places) == Settled::kStuck) {
    *error += "; the previous files are kept";
    return false;
  }
  std::vector<Part> parts = {{JoinPath(pair.dir, pair.first), "", first}, {JoinPath(pair.dir, pair.second), "", second}};
  if (!pair.companion.empty()) parts.push_back({JoinPath(pair.dir, pair.companion), "", companion});
  const std::string& firstPath = parts[0].path;
  // A folder in a file's place would stop the renames half-way: refused before anything.
  for (const Part& part : parts) {
    struct stat st;
    if (::lstat(part.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      *error = part.path + ": is a folder, not a file; the previous files are kept";
      return false;
    }
  }
  auto dropTemps = [&parts] {
    for (const Part& part : parts)
      if (!part.temp.empty()) ::unlink(part.temp.c_str());
  };
  for (Part& part : parts) {
    const std::string temp = TempPath(part.path);
    if (!WriteTemp(part.path, temp, part.bytes, true, error)) {
      dropTemps();
      return false;
    }
    part.temp = temp;
  }
  // The record makes the set complete: from here on a kill leaves the new files. A record
  // that is not on disk for sure could be lost in a power cut while the renames after it
  // are kept, mixing the pair: a record that cannot be flushed stops the save.
  const std::string record = RecordPath(pair);
  std::string text = std::string(kPairHeader) + "\n";
  for (const Part& part : parts) text += BaseName(part.temp) + "\n";
  std::string recordError;
  if (!WriteFileAtomic(record, std::vector<uint8_t>(text.begin(), text.end()), &recordError)) {
    ::unlink(record.c_str());
    dropTemps();
    *error = firstPath + ": cannot save (" + recordError + "); the previous files are kept";
    return false;
  }
  return RenameParts(pair, parts, error, warning);
}

bool ReadFilePair(const FilePair& pair, std::vector<uint8_t>* first, std::vector<uint8_t>* second,
                  std::string* error, CompanionRead* companion, size_t companionMaxBytes, std::string* warning) {
  FolderLock lock(pair.dir);
  // A missing folder is best told as the file that is not there.
  if (!lock.Opened() && !ReadWholeFile(JoinPath(pair.dir, pair.first), first, error)) return false;
  if (!StepMayGo(pair, lock, Step::kRead, error, warning)) return false;
  PairPlaces places;
  std::string stuck;
  if (SettleLocked(pair, &stuck, warning, &places) == Settled::kStuck)
    Warn(warning, stuck + "; it is read where it lies, and finished once the folder can be written");
  if (!ReadWholeFile(places.first, first, error) || !ReadWholeFile(places.second, second, error)) return false;
  if (companion && !pair.companion.empty()) {
    *companion = CompanionRead{};
    struct stat st;
    if (::lstat(places.companion.c_str(), &st) != 0 && errno == ENOENT) return true;
    companion->present = true;
    if (!ReadWholeFile(places.companion, &companion->bytes, &companion->error, companionMaxBytes))
      companion->bytes.clear();
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string ByteReader::ReadChars(size_t n) {
  std::string out;
  const size_t avail = size_ - pos_;
  if (avail < n) {
    short_ = true;
    out.assign(reinterpret_cast<const char*>(data_ + pos_), avail);
    out.resize(n, '\0');
    pos_ = size_;
    return out;
  }
  out.assign(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return out;
}

std::string ByteReader::ReadTextLine() {
  std::string line;
  while (pos_ < size_) {
    const char c = static_cast<char>(data_[pos_++]);
    if (c == '\n') break;
    if (c != '\r') line += c;
  }
  return line;
}

}  // namespace pf
