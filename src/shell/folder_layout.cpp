#include "shell/folder_layout.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/files.h"

namespace pf {

namespace {

constexpr const char* kRecordHeader = "pixelfront layout 1";

// What the record remembers of one file.
struct Entry {
  ShippedOwner owner = ShippedOwner::kGame;
  uint64_t laid = 0;      // hash of what was last written there (0: never written by us)
  uint64_t noticed = 0;   // the shipped version last reported as held back by the player's file
  // The file right after it was written. The inode tells a file put in its place apart
  // even within the clock's granularity.
  int64_t size = -1;
  int64_t mtimeNs = -1;
  uint64_t inode = 0;
};
using Record = std::map<std::string, Entry>;

struct FileStat {
  bool exists = false;
  int64_t size = 0, mtimeNs = 0;
  uint64_t inode = 0;
};

FileStat StatOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, static_cast<int64_t>(st.st_size), int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec,
          static_cast<uint64_t>(st.st_ino)};
}

bool SameAsWritten(const Entry& e, const FileStat& st) {
  return e.size == st.size && e.mtimeNs == st.mtimeNs && e.inode == st.inode;
}

bool ReadRecord(const std::string& path, Record* record) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (!ReadWholeFile(path, &bytes, &ignored)) return false;
  ByteReader reader(bytes);
  if (reader.ReadTextLine() != kRecordHeader) return false;
  while (!reader.StreamAtEnd()) {
    const std::string line = reader.ReadTextLine();
    char owner = 0;
    uint64_t laid = 0, noticed = 0, inode = 0;
    int64_t size = 0, mtime = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%c %" SCNx64 " %" SCNx64 " %" SCNd64 " %" SCNd64 " %" SCNu64 " %n", &owner, &laid,
                    &noticed, &size, &mtime, &inode, &used) != 6 ||
        used <= 0 || static_cast<size_t>(used) >= line.size())
      continue;
    const std::string relative = line.substr(static_cast<size_t>(used));
    // Only paths inside the folder: the record is a file like any other.
    if (relative.front() == '/' || relative.find("..") != std::string::npos) continue;
    (*record)[relative] = {owner == 'u' ? ShippedOwner::kUser : ShippedOwner::kGame, laid, noticed, size, mtime, inode};
  }
  return true;
}

std::string RecordText(const Record& record) {
  std::string text = std::string(kRecordHeader) + "\n";
  char line[128];
  for (const auto& [path, e] : record) {
    std::snprintf(line, sizeof line, "%c %016" PRIx64 " %016" PRIx64 " %" PRId64 " %" PRId64 " %" PRIu64 " ",
                  static_cast<char>(e.owner), e.laid, e.noticed, e.size, e.mtimeNs, e.inode);
    text += line + path + "\n";
  }
  return text;
}

bool FileHash(const std::string& path, uint64_t* hash) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (!ReadWholeFile(path, &bytes, &ignored)) return false;
  *hash = ContentHash(bytes);
  return true;
}

bool ContentOf(const ShippedFile& f, std::vector<uint8_t>* bytes, std::string* error) {
  if (f.source.empty()) {
    *bytes = f.bytes;
    return true;
  }
  return ReadWholeFile(f.source, bytes, error);
}

// Writes the shipped content at path and notes it in the entry.
bool Put(const std::string& path, const ShippedFile& f, Entry* e, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!ContentOf(f, &bytes, error)) return false;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Replaced in one step, so a game running from the folder never reads half a file;
  // not synced one by one: whatever a power cut loses is laid out again next time.
  if (!WriteFileAtomic(path, bytes, error, /*syncToDisk=*/false)) return false;
  const FileStat st = StatOf(path);
  *e = {f.owner, ContentHash(bytes), 0, st.size, st.mtimeNs, st.inode};
  return true;
}

}  // namespace

uint64_t ContentHash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

bool LayOutFolder(const std::string& dir, const std::vector<ShippedFile>& files, LayoutReport* report,
                  std::string* error) {
  *report = LayoutReport{};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *error = dir + ": cannot create the folder (" + ec.message() + ")";
    return false;
  }
  const std::string recordPath = JoinPath(dir, kLayoutRecordName);
  Record record;
  ReadRecord(recordPath, &record);
  const Record before = record;

  bool ok = true;
  for (const ShippedFile& f : files) {
    const std::string path = JoinPath(dir, f.path);
    const FileStat st = StatOf(path);
    auto found = record.find(f.path);
    Entry* e = found == record.end() ? nullptr : &found->second;
    if (!st.exists) {
      // The user folder's files are the player's once they were laid out, even gone.
      if (f.owner == ShippedOwner::kUser && e && e->laid != 0) continue;
      Entry fresh;
      if (!Put(path, f, &fresh, error)) {
        ok = false;
        break;
      }
      record[f.path] = fresh;
      ++report->written;
      continue;
    }
    // Unchanged since it was written, as far as size and time tell; otherwise its content
    // decides.
    bool untouched = e && e->laid != 0 && SameAsWritten(*e, st);
    uint64_t current = 0;
    if (!untouched) {
      if (!FileHash(path, &current)) current = 0;
      if (current == f.hash) {
        // Already as shipped (a folder laid out before it kept a record, or touched only).
        record[f.path] = {f.owner, f.hash, 0, st.size, st.mtimeNs, st.inode};
        ++report->unchanged;
        continue;
      }
      untouched = e && e->laid != 0 && current == e->laid;
    }
    if (untouched) {
      if (e->laid == f.hash) {
        e->size = st.size, e->mtimeNs = st.mtimeNs, e->inode = st.inode;
        ++report->unchanged;
        continue;
      }
      if (f.owner == ShippedOwner::kUser) {
        ++report->kept;
        continue;
      }
      if (!Put(path, f, e, error)) {
        ok = false;
        break;
      }
      ++report->written;
      continue;
    }
    // The player's version.
    ++report->kept;
    if (f.owner == ShippedOwner::kUser) continue;
    Entry& kept = record[f.path];
    if (kept.noticed != f.hash) report->newlyKept.push_back(f.path);
    kept.owner = f.owner;
    kept.noticed = f.hash;
  }

  const std::string text = RecordText(record);
  if (text != RecordText(before)) {
    std::string recordError;
    if (!WriteFileAtomic(recordPath, std::vector<uint8_t>(text.begin(), text.end()), &recordError) && ok) {
      *error = recordError;
      return false;
    }
  }
  return ok;
}

bool ShippedFilesOf(const std::string& dataDir, std::vector<ShippedFile>* files, std::string* error) {
  Record record;
  const std::string recordPath = JoinPath(dataDir, kLayoutRecordName);
  if (!ReadRecord(recordPath, &record)) {
    *error = recordPath + ": missing or not a layout record";
    return false;
  }
  files->clear();
  for (const auto& [path, e] : record)
    files->push_back({path, e.owner, {}, JoinPath(dataDir, path), e.laid});
  return true;
}

GameFolders ChooseFolders(const std::string& exeDir, const std::string& dirOption, const char* xdgDataHome,
                          const char* home) {
  namespace fs = std::filesystem;
  GameFolders f;
  std::string exe = exeDir;
  while (exe.size() > 1 && exe.back() == '/') exe.pop_back();
  const std::string data = JoinPath(exe, "../share/pixelfront");
  if (FileExists(JoinPath(data, kLayoutRecordName))) f.data = fs::path(data).lexically_normal().string();
  const bool installed = !f.data.empty() && fs::path(exe).filename() == "bin";
  if (!dirOption.empty()) {
    f.program = dirOption;
  } else if (!installed) {
    f.program = exe;
  } else if (xdgDataHome && xdgDataHome[0] == '/') {
    // A relative XDG_DATA_HOME is to be ignored, as every program of the desktop does.
    f.program = JoinPath(xdgDataHome, "pixelfront");
  } else if (home && home[0] == '/') {
    f.program = JoinPath(home, ".local/share/pixelfront");
  } else {
    f.problem = "neither XDG_DATA_HOME nor HOME names a folder for the game's files; start it with --dir DIR";
  }
  return f;
}

std::string KeptFilesMessage(const LayoutReport& report, const std::string& dataDir) {
  if (report.newlyKept.empty()) return {};
  std::string names;
  for (size_t i = 0; i < report.newlyKept.size(); ++i) {
    if (i == 3) {
      names += " and " + std::to_string(report.newlyKept.size() - 3) + " more";
      break;
    }
    names += (i ? ", " : "") + report.newlyKept[i];
  }
  return "Kept " + std::to_string(report.newlyKept.size()) + " file(s) you changed instead of the shipped " +
         "version: " + names + ". To get the shipped version back, delete the file and start the game again" +
         (dataDir.empty() ? "" : " (the shipped files are in " + dataDir + ")") + ".";
}

}  // namespace pf
