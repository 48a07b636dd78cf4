#include "shell/folder_layout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/disk_sync.h"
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

// A record that is missing, unreadable or larger than kMaxLayoutRecordBytes is not read:
// *record stays empty and the folder is checked by the files' content alone.
bool ReadRecord(const std::string& path, Record* record) {
  std::vector<uint8_t> bytes;
  std::string ignored;
  if (!ReadWholeFile(path, &bytes, &ignored, kMaxLayoutRecordBytes)) return false;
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

// The entries of the files the game ships; whatever else a record held is dropped, so the
// record never grows past the game's own list.
Record ShippedEntries(const Record& record, const std::vector<ShippedFile>& files) {
  Record shipped;
  for (const ShippedFile& f : files)
    if (auto found = record.find(f.path); found != record.end()) shipped.insert(*found);
  return shipped;
}

bool ContentOf(const ShippedFile& f, std::vector<uint8_t>* bytes, std::string* error) {
  if (f.source.empty()) {
    *bytes = f.bytes;
    return true;
  }
  return ReadWholeFile(f.source, bytes, error);
}

// Cut short the way a power cut leaves a file whose content had not reached the disk: the
// start of what was being written, then nothing or zeros. An empty file is one.
bool CutShortFrom(const std::vector<uint8_t>& current, const std::vector<uint8_t>& shipped) {
  if (current.size() > shipped.size()) return false;
  const auto differs = std::mismatch(current.begin(), current.end(), shipped.begin()).first;
  return std::all_of(differs, current.end(), [](uint8_t b) { return b == 0; });
}

// A file that holds neither the shipped version nor what was laid out is damage rather
// than the player's work when it is cut short from the shipped version, or when it is
// still the very file that was written (same inode and time: nobody edited it) yet
// shorter than it was then.
bool Damaged(const ShippedFile& f, const std::vector<uint8_t>& current, const Entry* e, const FileStat& st) {
  if (e && e->laid != 0 && e->inode == st.inode && e->mtimeNs == st.mtimeNs && st.size < e->size) return true;
  // A file longer than the shipped one is no part of it (the usual player's file: not read).
  if (!f.source.empty() && StatOf(f.source).size < st.size) return false;
  std::vector<uint8_t> shipped;
  std::string ignored;
  return ContentOf(f, &shipped, &ignored) && CutShortFrom(current, shipped);
}

// Everything one layout works with.
struct Layout {
  std::string dir;
  Record record;
  LayoutReport* report = nullptr;
  DiskFlush flush;     // what is written goes to the disk in one wait, before the record
  bool wrote = false;  // something was written that the record will vouch for
  std::string error;
};

// Writes the shipped content at path and notes it in the entry.
bool Put(Layout& run, const std::string& path, const ShippedFile& f, Entry* e) {
  std::vector<uint8_t> bytes;
  if (!ContentOf(f, &bytes, &run.error)) return false;
  const std::string folder = std::filesystem::path(path).parent_path().string();
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    run.error = folder + ": cannot make the folder (" + ec.message() + ")";
    return false;
  }
  if (!run.flush.Watch(folder, &run.error)) return false;
  // Replaced in one step, so a game running from the folder never reads half a file. Not
  // synced one by one: the whole layout goes to the disk in one wait, before the record.
  const bool replacing = StatOf(path).exists;
  if (!WriteFileAtomic(path, bytes, &run.error, /*syncToDisk=*/false)) {
    // Said of a file that was not there, a kept previous file would only puzzle.
    const std::string kept = "; the previous file is kept";
    if (!replacing && run.error.size() > kept.size() && run.error.ends_with(kept))
      run.error.resize(run.error.size() - kept.size());
    return false;
  }
  run.wrote = true;
  const FileStat st = StatOf(path);
  *e = {f.owner, ContentHash(bytes), 0, st.size, st.mtimeNs, st.inode};
  return true;
}

bool Write(Layout& run, const ShippedFile& f, const std::string& path) {
  Entry fresh;
  if (!Put(run, path, f, &fresh)) return false;
  run.record[f.path] = fresh;
  ++run.report->written;
  return true;
}

// Gives a damaged file a second name beside it, <name>.damaged (or .damaged-2 and on: an
// older one is never replaced), so laying the shipped one over it loses nothing. Returns
// the suffix used, or an empty string with run.error set.
std::string SetAside(Layout& run, const std::string& path) {
  const FileStat damaged = StatOf(path);
  for (int n = 1; n < 100; ++n) {
    const std::string suffix = ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
    const std::string aside = path + suffix;
    if (::link(path.c_str(), aside.c_str()) == 0) return suffix;
    if (errno != EEXIST) {
      run.error = path + ": damaged, and cannot be kept aside as " + aside + " (" + std::strerror(errno) + ")";
      return {};
    }
    // Set aside by a start that could not lay out the shipped one after it.
    if (StatOf(aside).inode == damaged.inode) return suffix;
  }
  run.error = path + ": damaged, and cannot be kept aside (" + path + ".damaged to .damaged-99 are taken)";
  return {};
}

bool Repair(Layout& run, const ShippedFile& f, const std::string& path, bool holdsAnything) {
  std::string suffix;
  if (holdsAnything && (suffix = SetAside(run, path)).empty()) return false;
  if (!Write(run, f, path)) return false;
  run.report->repaired.push_back({f.path, suffix.empty() ? "" : f.path + suffix});
  return true;
}

// Holds what was last laid out: up to date, brought up to date, or (the user folder's)
// left as the player's.
bool Untouched(Layout& run, const ShippedFile& f, const std::string& path, Entry* e, const FileStat& st) {
  if (e->laid == f.hash) {
    e->size = st.size, e->mtimeNs = st.mtimeNs, e->inode = st.inode;
    ++run.report->unchanged;
    return true;
  }
  if (f.owner == ShippedOwner::kUser) {
    ++run.report->kept;
    return true;
  }
  if (!Put(run, path, f, e)) return false;
  ++run.report->written;
  return true;
}

void Keep(Layout& run, const ShippedFile& f) {
  ++run.report->kept;
  if (f.owner == ShippedOwner::kUser) return;
  Entry& kept = run.record[f.path];
  if (kept.noticed != f.hash) run.report->newlyKept.push_back(f.path);
  kept.owner = f.owner;
  kept.noticed = f.hash;
}

// Lays out one shipped file; false with run.error when it cannot be written.
bool LayOutOne(Layout& run, const ShippedFile& f) {
  const std::string path = JoinPath(run.dir, f.path);
  const FileStat st = StatOf(path);
  auto found = run.record.find(f.path);
  Entry* e = found == run.record.end() ? nullptr : &found->second;
  const bool laidBefore = e && e->laid != 0;
  if (!st.exists) {
    // The user folder's files are the player's once they were laid out, even gone.
    if (f.owner == ShippedOwner::kUser && laidBefore) return true;
    return Write(run, f, path);
  }
  // Unchanged since it was written, as far as size, time and inode tell.
  if (laidBefore && SameAsWritten(*e, st)) return Untouched(run, f, path, e, st);
  // Otherwise its content decides. One that cannot be read (a folder in its place) is
  // left to the player.
  std::vector<uint8_t> current;
  std::string unreadable;
  if (ReadWholeFile(path, &current, &unreadable)) {
    const uint64_t hash = ContentHash(current);
    if (hash == f.hash) {
      // Already as shipped (a folder laid out before it kept a record, or touched only).
      run.record[f.path] = {f.owner, f.hash, 0, st.size, st.mtimeNs, st.inode};
      ++run.report->unchanged;
      return true;
    }
    if (laidBefore && hash == e->laid) return Untouched(run, f, path, e, st);
    if (Damaged(f, current, e, st)) return Repair(run, f, path, !current.empty());
  }
  Keep(run, f);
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
  Layout run;
  run.dir = dir;
  run.report = report;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) *error = dir + ": cannot make the folder (" + ec.message() + ")";
  if (ec || !run.flush.Watch(dir, error)) {
    report->folderUnusable = true;
    return false;
  }
  const std::string recordPath = JoinPath(dir, kLayoutRecordName);
  ReadRecord(recordPath, &run.record);
  const std::string before = RecordText(run.record);

  bool ok = true;
  for (const ShippedFile& f : files)
    if (!LayOutOne(run, f)) {
      *error = run.error;
      ok = false;
      break;
    }

  const std::string text = RecordText(ShippedEntries(run.record, files));
  if (text == before) return ok;
  // The files reach the disk before the record that vouches for them. A power cut before
  // the record leaves files no record vouches for: their content decides at the next start.
  std::string stepError;
  if ((run.wrote && !run.flush.Flush(&stepError)) ||
      !WriteFileAtomic(recordPath, std::vector<uint8_t>(text.begin(), text.end()), &stepError)) {
    if (ok) *error = stepError;
    return false;
  }
  return ok;
}

bool ShippedFilesOf(const std::string& dataDir, std::vector<ShippedFile>* files, std::string* error) {
  Record record;
  const std::string recordPath = JoinPath(dataDir, kLayoutRecordName);
  if (!ReadRecord(recordPath, &record)) {
    *error = recordPath + ": missing, unreadable, too large or not a layout record (the game's files are damaged: "
             "install the game again)";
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
  const std::string elsewhere = "- start the game with --dir DIR, where DIR is a folder you can write to.";
  if (!dirOption.empty()) {
    f.program = dirOption;
    f.remedy = "To play, start the game with --dir naming a folder you can write to.";
  } else if (!installed) {
    f.program = exe;
    f.remedy = "The game plays in the folder it was started from. To play, either\n- copy the game to a folder you "
               "can write to, or\n" + elsewhere;
  } else if (xdgDataHome && xdgDataHome[0] == '/') {
    // A relative XDG_DATA_HOME is to be ignored, as every program of the desktop does.
    f.program = JoinPath(xdgDataHome, "pixelfront");
    f.remedy = "The folder comes from XDG_DATA_HOME (" + std::string(xdgDataHome) + "). To play, either\n" +
               "- set XDG_DATA_HOME to a folder you can write to, or unset it to play in ~/.local/share/pixelfront, " +
               "or\n" + elsewhere;
  } else if (home && home[0] == '/') {
    f.program = JoinPath(home, ".local/share/pixelfront");
    f.remedy = "The folder comes from HOME (" + std::string(home) + "). To play, either\n" +
               "- set XDG_DATA_HOME to a folder you can write to, or\n" + elsewhere;
  } else {
    f.problem = "Neither XDG_DATA_HOME nor HOME names a folder for the game's files.";
    f.remedy = "To play, either\n- set HOME or XDG_DATA_HOME, or\n" + elsewhere;
  }
  return f;
}

namespace {
// The first three names, and how many more.
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i == 3) return list + " and " + std::to_string(names.size() - 3) + " more";
    list += (i ? ", " : "") + names[i];
  }
  return list;
}
}  // namespace

std::string KeptFilesMessage(const LayoutReport& report, const std::string& dataDir) {
  if (report.newlyKept.empty()) return {};
  return "Kept " + std::to_string(report.newlyKept.size()) + " file(s) you changed instead of the shipped " +
         "version: " + NameList(report.newlyKept) + ". To get the shipped version back, delete the file and start " +
         "the game again" + (dataDir.empty() ? "" : " (the shipped files are in " + dataDir + ")") + ".";
}

std::string RepairedFilesMessage(const LayoutReport& report) {
  if (report.repaired.empty()) return {};
  std::vector<std::string> names, setAside;
  for (const RepairedFile& r : report.repaired) {
    names.push_back(r.path);
    if (!r.setAside.empty()) setAside.push_back(r.setAside);
  }
  std::string text = "Laid out again " + std::to_string(names.size()) + " damaged file(s), cut short as a power " +
                     "cut or a full disk leaves them: " + NameList(names) + ".";
  if (setAside.size() == 1) text += " The damaged one is kept as " + setAside[0] + ".";
  if (setAside.size() > 1) text += " The damaged ones are kept beside them as <name>.damaged.";
  return text;
}

std::string LayoutMessage(const LayoutReport& report, const std::string& failure, const std::string& dataDir) {
  std::string text;
  auto add = [&text](const std::string& part) {
    if (!part.empty()) text += (text.empty() ? "" : " ") + part;
  };
  if (!failure.empty())
    add("Could not lay out all of the game's files: " + failure + ". Make room on the disk or fix the folder, " +
        "then start the game again: what is missing is laid out then.");
  add(RepairedFilesMessage(report));
  add(KeptFilesMessage(report, dataDir));
  return text;
}

std::string UnusableFolderMessage(const GameFolders& folders, const std::string& failure) {
  return "The game has no folder to keep its files in: " + failure + ".\n\n" + folders.remedy;
}

}  // namespace pf
