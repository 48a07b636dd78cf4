#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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

void SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
// in that folder takes it, so their steps never interleave.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  int Error() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

constexpr const char* kPairHeader = "pixelfront file pair 1";

std::string RecordPath(const FilePair& pair) { return JoinPath(pair.dir, pair.first + ".pair"); }

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A temporary of this pair's file `name`: name.<anything>.tmp in the same folder.
bool IsTempOf(const std::string& entry, const std::string& name) {
  return entry.find('/') == std::string::npos && StartsWith(entry, name + ".") && EndsWith(entry, ".tmp") &&
         entry.size() >= name.size() + 4;
}

// The lock is held. A complete record is carried out; whatever temporaries remain
// belong to writes that never completed (their writer held the lock until the end).
// A record of two names (written before pairs had companions) moves the pair's two files.
bool SettleLocked(const FilePair& pair, std::string* error) {
  const std::string record = RecordPath(pair);
  std::vector<uint8_t> bytes;
  std::string ignored;
  struct stat st;
  if (::lstat(record.c_str(), &st) == 0) {
    if (S_ISREG(st.st_mode) && ReadWholeFile(record, &bytes, &ignored, 4096)) {
      ByteReader reader(bytes);
      const std::string header = reader.ReadTextLine();
      const std::string firstTemp = reader.ReadTextLine(), secondTemp = reader.ReadTextLine();
      const std::string companionTemp = reader.ReadTextLine();
      // Only names of this pair's own temporaries are acted on, whatever the record says.
      if (header == kPairHeader && IsTempOf(firstTemp, pair.first) && IsTempOf(secondTemp, pair.second)) {
        std::vector<std::pair<std::string, std::string>> moves = {{firstTemp, pair.first}, {secondTemp, pair.second}};
        if (!pair.companion.empty() && IsTempOf(companionTemp, pair.companion))
          moves.emplace_back(companionTemp, pair.companion);
        for (const auto& [temp, name] : moves) {
          const std::string from = JoinPath(pair.dir, temp), to = JoinPath(pair.dir, name);
          if (::lstat(from.c_str(), &st) == 0 && ::rename(from.c_str(), to.c_str()) != 0) {
            *error = to + ": cannot finish the interrupted save (" + Reason(errno) + ")";
            return false;
          }
        }
        SyncFolder(pair.dir);
      }
    }
    ::unlink(record.c_str());
    SyncFolder(pair.dir);
  }
  if (DIR* d = ::opendir(pair.dir.c_str())) {
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
      const std::string entry = e->d_name;
      if (IsTempOf(entry, pair.first) || IsTempOf(entry, pair.second) ||
          (!pair.companion.empty() && IsTempOf(entry, pair.companion)))
        stale.push_back(entry);
    }
    ::closedir(d);
    for (const std::string& entry : stale) ::unlink(JoinPath(pair.dir, entry).c_str());
  }
  return true;
}

// The folder of the pair cannot be opened (missing, a file in its place): said of the
// first file, the one the player looks for.
bool LockFailed(const FilePair& pair, const FolderLock& lock, std::string* error) {
  *error = JoinPath(pair.dir, pair.first) + ": cannot save or load here (" + Reason(lock.Error()) + ")";
  return false;
}

}  // namespace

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
  if (syncToDisk) SyncFolder(DirOf(path));
  return true;
}

bool SettleFilePair(const FilePair& pair, std::string* error) {
  FolderLock lock(pair.dir);
  if (!lock.Held()) return LockFailed(pair, lock, error);
  return SettleLocked(pair, error);
}

bool WriteFilePair(const FilePair& pair, const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                   std::string* error, const std::vector<uint8_t>& companion) {
  FolderLock lock(pair.dir);
  if (!lock.Held()) return LockFailed(pair, lock, error);
  if (!SettleLocked(pair, error)) return false;
  // The files in the order they are written, recorded and renamed.
  struct Part {
    std::string path, temp;
    const std::vector<uint8_t>& bytes;
  };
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
  // The record makes the set complete: from here on a kill leaves the new files.
  const std::string record = RecordPath(pair);
  std::string text = std::string(kPairHeader) + "\n";
  for (const Part& part : parts) text += BaseName(part.temp) + "\n";
  std::string recordError;
  if (!WriteFileAtomic(record, std::vector<uint8_t>(text.begin(), text.end()), &recordError)) {
    dropTemps();
    *error = firstPath + ": cannot save (" + recordError + "); the previous files are kept";
    return false;
  }
  if (::rename(parts[0].temp.c_str(), firstPath.c_str()) != 0) {
    const int err = errno;
    ::unlink(record.c_str());
    dropTemps();
    *error = firstPath + ": cannot replace (" + Reason(err) + "); the previous files are kept";
    return false;
  }
  for (size_t i = 1; i < parts.size(); ++i)
    if (::rename(parts[i].temp.c_str(), parts[i].path.c_str()) != 0) {
      // The record stays: the next read or write of the pair finishes it.
      *error = parts[i].path + ": cannot replace (" + Reason(errno) +
               "); the save is finished when it is next loaded";
      return false;
    }
  SyncFolder(pair.dir);
  ::unlink(record.c_str());
  SyncFolder(pair.dir);
  return true;
}

bool ReadFilePair(const FilePair& pair, std::vector<uint8_t>* first, std::vector<uint8_t>* second,
                  std::string* error, CompanionRead* companion, size_t companionMaxBytes) {
  FolderLock lock(pair.dir);
  if (!lock.Held()) {
    // A missing folder is best told as the file that is not there.
    if (!ReadWholeFile(JoinPath(pair.dir, pair.first), first, error)) return false;
    return LockFailed(pair, lock, error);
  }
  if (!SettleLocked(pair, error) || !ReadWholeFile(JoinPath(pair.dir, pair.first), first, error) ||
      !ReadWholeFile(JoinPath(pair.dir, pair.second), second, error))
    return false;
  if (companion && !pair.companion.empty()) {
    *companion = CompanionRead{};
    const std::string path = JoinPath(pair.dir, pair.companion);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return true;
    companion->present = true;
    if (!ReadWholeFile(path, &companion->bytes, &companion->error, companionMaxBytes)) companion->bytes.clear();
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
