#include "platform/files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/leftovers.h"

// The system calls whose failures the file code must report, made to fail on demand: the
// game's calls to fsync, flock and rename in this test program reach these, which pass on
// to the C library's unless a failure is armed.
namespace {
struct Failure {
  std::string call;      // "fsync", "flock" or "rename"; empty: none armed
  int err = 0;
  int skip = 0;          // calls let through first
  bool foldersOnly = false;  // fsync: only of folders
  int times = 1 << 30;   // calls failed, then let through again
};
Failure armed;

bool Fails(const char* call) {
  if (armed.call != call) return false;
  if (armed.skip > 0) {
    --armed.skip;
    return false;
  }
  if (armed.times == 0) return false;
  --armed.times;
  errno = armed.err;
  return true;
}

template <typename Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  struct stat st;
  if (armed.call == "fsync" && (!armed.foldersOnly || (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))) &&
      Fails("fsync"))
    return -1;
  return real(fd);
}
extern "C" int flock(int fd, int operation) noexcept {
  static const auto real = Real<int (*)(int, int)>("flock");
  return Fails("flock") ? -1 : real(fd, operation);
}
extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  return Fails("rename") ? -1 : real(from, to);
}

namespace pf {
namespace {

// Arms a failure for one scope.
struct Failing {
  explicit Failing(Failure failure) { armed = std::move(failure); }
  ~Failing() { armed = {}; }
};

namespace fs = std::filesystem;

std::string Scratch(const std::string& name) {
  const std::string dir = (fs::temp_directory_path() / ("pf_files_" + name + "_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Only regular files of a sane size are read: nothing that could block the game or fill
// its memory.
TEST(ReadWholeFile, RefusesWhatIsNotAFileOfSaneSize) {
  const std::string dir = Scratch("refuse");
  const std::string fifo = dir + "/save.dat", huge = dir + "/huge.dat", link = dir + "/endless.dat";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  {
    // Sparse: a gigabyte that takes no room on disk.
    FILE* f = std::fopen(huge.c_str(), "w");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(::ftruncate(::fileno(f), int64_t{1} << 30), 0);
    std::fclose(f);
  }
  fs::create_symlink("/dev/zero", link);
  struct Case {
    std::string path, says;
  };
  const Case cases[] = {
      {fifo, "is a named pipe"},
      {link, "is a device"},
      {huge, "is too large (1073741824 bytes"},
      {dir, "is a folder"},
      {dir + "/none.dat", "No such file"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(c.path, &bytes, &error)) << c.path;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(bytes.empty());
  }
  fs::remove_all(dir);
}

std::vector<uint8_t> Slurp(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string error;
  ReadWholeFile(path, &bytes, &error);
  return bytes;
}

// What an interrupted pair write leaves, and what settling it makes of it: a complete
// pair (its record written) is finished, an incomplete one is dropped, and nothing else
// in the folder is touched.
TEST(FilePair, SettlingFinishesACompletePairAndDropsAnIncompleteOne) {
  const std::string dir = Scratch("settle");
  const FilePair pair{dir, "save.dat", "turn.dat"};
  auto put = [&](const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir + "/" + name, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
  };
  auto text = [&](const std::string& name) {
    const auto b = Slurp(dir + "/" + name);
    return std::string(b.begin(), b.end());
  };
  struct Case {
    const char* what;
    bool record;          // the pair's record was written
    bool firstRenamed;    // save.dat's temporary was renamed already
    const char *save, *turn;
  };
  const Case cases[] = {
      {"killed while writing the temporaries", false, false, "old save", "old turn"},
      {"killed after the record", true, false, "new save", "new turn"},
      {"killed between the two renames", true, true, "new save", "new turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& name : Entries(dir)) fs::remove(dir + "/" + name);
    put("save.dat", "old save");
    put("turn.dat", "old turn");
    put("notes.txt", "the player's");
    put("save.dat.4242-0.tmp", "new save");
    put("turn.dat.4242-1.tmp", "new turn");
    put("turn.dat.tmp", "left by an old version");
    if (c.record) put("save.dat.pair", "pixelfront file pair 1\nsave.dat.4242-0.tmp\nturn.dat.4242-1.tmp\n");
    if (c.firstRenamed) fs::rename(dir + "/save.dat.4242-0.tmp", dir + "/save.dat");
    std::string error;
    ASSERT_TRUE(SettleFilePair(pair, &error)) << error;
    EXPECT_EQ(text("save.dat"), c.save);
    EXPECT_EQ(text("turn.dat"), c.turn);
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"notes.txt", "save.dat", "turn.dat"}));
  }

  // A record naming files that are not the pair's temporaries moves nothing; it is put
  // aside, and the player told.
  put("save.dat.pair", "pixelfront file pair 1\nnotes.txt\n../turn.dat\n");
  std::string error, warning;
  ASSERT_TRUE(SettleFilePair(pair, &error, &warning)) << error;
  EXPECT_EQ(text("notes.txt"), "the player's");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"notes.txt", "save.dat", "save.dat.pair.stuck", "turn.dat"}));
  EXPECT_NE(warning.find("put aside as save.dat.pair.stuck"), std::string::npos) << warning;
  fs::remove_all(dir);
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A record that cannot be carried out no longer blocks its slot: the whole pair on disk is
// kept, the record and what it still names are put aside (never lost), the player is told,
// and the next load and save work. While nothing in the folder can be changed (made
// read-only after the kill), loads take the pair from where the record says it lies, saves
// are refused, and the record is finished once the folder can be written again.
TEST(FilePair, ARecordThatCannotBeFinishedNeverBlocksTheSlot) {
  const std::string dir = Scratch("stuck");
  const FilePair pair{dir, "save.dat", "turn.dat"};
  const std::string record = "pixelfront file pair 1\nsave.dat.4242-0.tmp\nturn.dat.4242-1.tmp\n";
  auto put = [&](const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(dir + "/" + name, Bytes(text), &error)) << error;
  };
  struct Case {
    const char* what;
    std::function<void()> leave;  // what the killed save left, over the old pair
    const char *loadedSave, *loadedTurn, *says;
    std::vector<std::string> aside;  // the files put aside
    bool readOnly = false;           // no rename in the folder works until the load
  };
  const Case cases[] = {
      {"the record names a folder as a temporary",
       [&] {
         fs::create_directories(dir + "/save.dat.4242-0.tmp/inside");
         put("turn.dat.4242-1.tmp", "new turn");
         put("save.dat.pair", record);
       },
       "old save", "old turn", "the game saved before it is kept",
       {"save.dat.4242-0.tmp.stuck", "save.dat.pair.stuck", "turn.dat.4242-1.tmp.stuck"}},
      {"the second temporary is a folder, the first renamed already",
       [&] {
         put("save.dat", "new save");
         fs::create_directories(dir + "/turn.dat.4242-1.tmp");
         put("save.dat.pair", record);
       },
       "new save", "old turn", "may not belong together", {"save.dat.pair.stuck", "turn.dat.4242-1.tmp.stuck"}},
      {"a record of rubbish", [&] { put("save.dat.pair", "\x01\x02 rubbish"); }, "old save", "old turn",
       "is not a record of a save this game made", {"save.dat.pair.stuck"}},
      {"a folder in the record's place", [&] { fs::create_directories(dir + "/save.dat.pair/x"); }, "old save",
       "old turn", "is a folder", {"save.dat.pair.stuck"}},
      {"a read-only folder, killed between the two renames",
       [&] {
         put("save.dat", "new save");
         put("turn.dat.4242-1.tmp", "new turn");
         put("save.dat.pair", record);
       },
       "new save", "new turn", "cannot finish the interrupted save (Permission denied)", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    put("save.dat", "old save");
    put("turn.dat", "old turn");
    put("save.dat.pair.stuck", "put aside by an earlier start");
    c.leave();
    std::vector<uint8_t> save, turn;
    std::string error, warning;
    {
      std::optional<Failing> readOnly;
      if (c.readOnly) readOnly.emplace(Failure{"rename", EACCES});
      ASSERT_TRUE(ReadFilePair(pair, &save, &turn, &error, nullptr, kMaxReadBytes, &warning)) << error;
      EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
      EXPECT_EQ(std::string(save.begin(), save.end()), c.loadedSave);
      EXPECT_EQ(std::string(turn.begin(), turn.end()), c.loadedTurn);
      if (c.readOnly) {
        EXPECT_FALSE(WriteFilePair(pair, Bytes("newer save"), Bytes("newer turn"), &error));
        EXPECT_NE(error.find("cannot finish the interrupted save (Permission denied); the previous files are kept"),
                  std::string::npos)
            << error;
      }
    }
    // An earlier stuck record is never overwritten.
    std::vector<std::string> entries = {"save.dat", "save.dat.pair.stuck", "turn.dat"};
    for (const std::string& name : c.aside) entries.push_back(name == "save.dat.pair.stuck" ? "save.dat.pair.stuck2" : name);
    std::sort(entries.begin(), entries.end());
    if (!c.readOnly) {
      EXPECT_EQ(Entries(dir), entries);
    }
    // The slot works again.
    ASSERT_TRUE(WriteFilePair(pair, Bytes("newer save"), Bytes("newer turn"), &error, {}, &warning)) << error;
    ASSERT_TRUE(ReadFilePair(pair, &save, &turn, &error)) << error;
    EXPECT_EQ(std::string(save.begin(), save.end()) + "/" + std::string(turn.begin(), turn.end()),
              "newer save/newer turn");
    EXPECT_EQ(Entries(dir), entries);
  }
  fs::remove_all(dir);
}

// A game that keeps the folder locked (stopped in a debugger while it saves, say) costs a
// load or a save about two seconds, then a message that another Pixelfront is using the
// folder; nothing is changed.
TEST(FilePair, AFolderLockedByAnotherGameFailsInTwoSecondsAndChangesNothing) {
  const std::string dir = Scratch("locked");
  const FilePair pair{dir, "save.dat", "turn.dat"};
  std::string error;
  ASSERT_TRUE(WriteFilePair(pair, Bytes("old save"), Bytes("old turn"), &error)) << error;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const std::function<bool()> steps[] = {
      [&] { return WriteFilePair(pair, Bytes("new save"), Bytes("new turn"), &error); },
      [&] {
        std::vector<uint8_t> save, turn;
        return ReadFilePair(pair, &save, &turn, &error);
      },
  };
  for (const auto& step : steps) {
    error.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(step());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(kFolderLockWaitMs));
    EXPECT_LT(waited, std::chrono::milliseconds(kFolderLockWaitMs + 3000));
    EXPECT_NE(error.find(dir + "/save.dat: in use by another Pixelfront"), std::string::npos) << error;
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"save.dat", "turn.dat"}));
  EXPECT_EQ(Slurp(dir + "/save.dat"), Bytes("old save"));
  fs::remove_all(dir);
}

// Every failure of flock, fsync and rename is told: a save goes ahead without the lock when
// the folder cannot be locked at all; a record that cannot be flushed stops the save; a
// folder that cannot be flushed after the renames leaves the save made, with a word; a
// rename refused once is tried again.
TEST(FilePair, LockFlushAndRenameFailuresAreToldAndNeverMixThePair) {
  const std::string dir = Scratch("failures");
  const FilePair pair{dir, "save.dat", "turn.dat"};
  struct Case {
    const char* what;
    Failure failure;
    bool saved;
    const char* says;  // in the error of a failed save, else in its warning
    const char* loaded = nullptr;  // what the next load finds, when not the pair the save's result says
  };
  const Case cases[] = {
      {"no locks available", {"flock", ENOLCK}, true, "saved without locking the folder (No locks available)"},
      {"a file cannot be flushed", {"fsync", EIO}, false, "cannot flush to disk (Input/output error); the previous file"},
      {"the record cannot be flushed", {"fsync", EIO, 0, true}, false, "could not be flushed to disk (Input/output error)); the previous files are kept"},
      {"the renames cannot be flushed", {"fsync", EIO, 1, true}, true, "saved, but could not be flushed to disk (Input/output error)"},
      {"the first rename refused", {"rename", EIO, 1}, false, "save.dat: cannot replace (Input/output error); the previous files are kept"},
      {"the second rename refused once", {"rename", EIO, 2, false, 1}, true, ""},
      {"the second rename refused for good", {"rename", EIO, 2}, false,
       "turn.dat: cannot replace (Input/output error); the save is finished when it is next loaded",
       "new save/new turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error, warning;
    ASSERT_TRUE(WriteFilePair(pair, Bytes("old save"), Bytes("old turn"), &error)) << error;
    bool saved;
    {
      Failing failing(c.failure);
      saved = WriteFilePair(pair, Bytes("new save"), Bytes("new turn"), &error, {}, &warning);
    }
    EXPECT_EQ(saved, c.saved) << error;
    EXPECT_NE((saved ? warning : error).find(c.says), std::string::npos) << (saved ? warning : error);
    std::vector<uint8_t> save, turn;
    ASSERT_TRUE(ReadFilePair(pair, &save, &turn, &error)) << error;
    EXPECT_EQ(std::string(save.begin(), save.end()) + "/" + std::string(turn.begin(), turn.end()),
              c.loaded ? c.loaded : saved ? "new save/new turn" : "old save/old turn");
    EXPECT_EQ(Entries(dir), (std::vector<std::string>{"save.dat", "turn.dat"}));
  }
  {
    Failing failing({"fsync", EIO, 0, true});
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(dir + "/values.txt", Bytes("1"), &error));
    EXPECT_EQ(error, dir + "/values.txt: written, but could not be flushed to disk (Input/output error)");
    EXPECT_FALSE(SyncFolder(dir, &error));
    EXPECT_EQ(error, dir + ": cannot flush to disk (Input/output error)");
  }
  fs::remove_all(dir);
}

// Start-up removes the temporaries of writes killed before it, and only those: not one a
// running process may still be writing, not one newer than the game, not one a pair record
// still names, not one deeper than the walk goes.
TEST(Leftovers, OnlyTemporariesOfGoneWritersAreRemoved) {
  const std::string root = Scratch("leftovers");
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string goneTag = "." + std::to_string(gone) + "-3.tmp", liveTag = "." + std::to_string(::getppid()) + "-1.tmp",
                    ownTag = "." + std::to_string(::getpid()) + "-7.tmp";
  auto put = [&](const std::string& path) {
    fs::create_directories(fs::path(root + "/" + path).parent_path());
    std::ofstream(root + "/" + path) << "x";
  };
  const std::vector<std::string> removed = {"gfx/values.txt" + goneTag, ".pixelfront-layout" + goneTag,
                                            "modules/module1/userstuff/savedata.dat" + ownTag};
  const std::vector<std::string> kept = {"gfx/title.png" + liveTag, "modules/module2/userstuff/save.dat" + goneTag,
                                         "modules/module2/userstuff/save.dat.pair", "a/b/c/d/e/deep.dat" + goneTag,
                                         "userstuff/notes.tmp", "userstuff/chit1.png.x-1.tmp"};
  for (const auto& path : removed) put(path);
  for (const auto& path : kept) put(path);
  // File times move in steps of a few milliseconds.
  ::usleep(20000);
  const int64_t startedAt = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::system_clock::now().time_since_epoch()).count();
  ::usleep(20000);
  put("userstuff/turn.dat" + goneTag);  // written after the game started
  const Leftovers found = FindLeftovers(root, 4);
  EXPECT_EQ(found.records, (std::vector<std::string>{root + "/modules/module2/userstuff/save.dat.pair"}));
  EXPECT_EQ(found.temporaries.size(), 6u);
  std::string problem;
  EXPECT_EQ(RemoveOrphanTemporaries(found.temporaries, startedAt, &problem), 3);
  EXPECT_EQ(problem, "");
  for (const auto& path : removed) EXPECT_FALSE(fs::exists(root + "/" + path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(root + "/" + path)) << path;
  EXPECT_TRUE(fs::exists(root + "/userstuff/turn.dat" + goneTag));
  fs::remove_all(root);
}

// Two games saving into the same folder at once take turns: every save succeeds and the
// folder always holds one game's pair, whole.
TEST(FilePair, TwoWritersAtOnceNeverMixTheirPairs) {
  const std::string dir = Scratch("writers");
  const FilePair pair{dir, "save.dat", "turn.dat"};
  auto pairOf = [](char who) {
    return std::pair{std::vector<uint8_t>(200000, static_cast<uint8_t>(who)), std::vector<uint8_t>(100, static_cast<uint8_t>(who))};
  };
  std::vector<pid_t> children;
  for (char who : {'a', 'b'}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const auto [first, second] = pairOf(who);
      // A game saves once a turn at most, never back to back: between two saves the other
      // game, polling the lock, gets its turn.
      for (int i = 0; i < 100; ++i) {
        std::string error;
        if (!WriteFilePair(pair, first, second, &error)) ::_exit(1);
        ::usleep(10000);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Meanwhile reads see one writer's pair or the other's, never a mix.
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> first, second;
    std::string error;
    ::usleep(5000);
    if (!ReadFilePair(pair, &first, &second, &error)) continue;  // before the first save
    ASSERT_EQ(first.size(), 200000u);
    ASSERT_EQ(second.size(), 100u);
    EXPECT_EQ(first.front(), second.front()) << "read " << i;
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
  }
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"save.dat", "turn.dat"}));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pf
