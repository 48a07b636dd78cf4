#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "../support/saved_game_fixture.h"
#include "platform/platform.h"
#include "shell/saved_game.h"
#include "shell/stats_file.h"
#include "world/turn_file.h"

namespace pf {
namespace {

using test::FillBattle;
using test::SaveFolder;
using test::Slurp;

using test::TestName;

struct ChildResult {
  int status = 0;    // as waitpid gives it
  std::string text;  // what the child wrote to its pipe
};

// Runs `body` in a forked child that writes to the pipe it is given and ends with the
// code body returns. `afterStart` runs in the parent once the child has written its first
// byte (or at once when it writes none), with the child's pid.
ChildResult InChild(const std::function<int(int fd)>& body, const std::function<void(pid_t)>& afterStart = {}) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::_exit(body(fds[1]));
  }
  ::close(fds[1]);
  ChildResult r;
  char buffer[4096];
  ssize_t n;
  bool started = false;
  while ((n = ::read(fds[0], buffer, afterStart && !started ? 1 : sizeof buffer)) > 0) {
    r.text.append(buffer, n);
    if (afterStart && !started) {
      started = true;
      afterStart(pid);
    }
  }
  ::close(fds[0]);
  ::waitpid(pid, &r.status, 0);
  return r;
}

void Send(int fd, const std::string& text) {
  if (::write(fd, text.data(), text.size()) < 0) ::_exit(99);
}

// The battle on disk before the save, and the battle being saved: both as their files, the
// statistics included.
struct TwoBattles {
  explicit TwoBattles(SaveFolder& folder) : folder(folder) {
    old = folder.NewGame();
    FillBattle(old->world, 1);
    fresh = folder.NewGame();
    FillBattle(fresh->world, 2);
    // A save of about a megabyte, so that the writing takes a while.
    for (int x = 0; x < kLayerWidth; x += 8)
      for (int y = 0; y < kLayerHeight; ++y) fresh->world.TerrainLayer.Write(x, y) = 1 + (x + y) % 200;
    oldSave = EncodeScenario(old->world);
    oldTurn = EncodeTurnFile(TurnTableToSave(old->world));
    oldStats = EncodeStatistics(old->stats.Now(), SavedGameDigest(oldSave, oldTurn));
    newSave = EncodeScenario(fresh->world);
    newTurn = EncodeTurnFile(TurnTableToSave(fresh->world));
    newStats = EncodeStatistics(fresh->stats.Now(), SavedGameDigest(newSave, newTurn));
    old.reset();  // only its files are needed, and a smaller process forks faster
  }
  std::string StatsPath() const { return folder.Userstuff() + "/stats.dat"; }
  void PutOldSaveOnDisk() {
    for (const std::string& name : folder.Files()) std::filesystem::remove_all(folder.Userstuff() + "/" + name);
    test::WriteBytes(folder.SavePath(), oldSave);
    test::WriteBytes(folder.TurnPath(), oldTurn);
    test::WriteBytes(StatsPath(), oldStats);
  }
  bool OldOnDisk() const {
    return Slurp(folder.SavePath()) == oldSave && Slurp(folder.TurnPath()) == oldTurn && Slurp(StatsPath()) == oldStats;
  }

  SaveFolder& folder;
  std::unique_ptr<Game> old, fresh;  // old: only while the files are made
  std::vector<uint8_t> oldSave, oldTurn, oldStats, newSave, newTurn, newStats;
};

const std::vector<std::string> kSavedFiles = {"save.dat", "stats.dat", "turn.dat"};

// A save that cannot be made tells the player, keeps the previous saved game and leaves
// the save button as it was.
TEST(SaveFailure, FolderMissingOrAFileInItsPlace) {
  SaveFolder folder(TestName());
  auto g = folder.NewGame();
  FillBattle(g->world, 1);
  const uint64_t hash = StateHash(g->world);

  std::filesystem::remove_all(folder.Userstuff());
  EXPECT_FALSE(SaveGame(*g));
  EXPECT_NE(g->notice.text.find(folder.SavePath()), std::string::npos) << g->notice.text;
  EXPECT_NE(g->notice.text.find("No such file or directory"), std::string::npos) << g->notice.text;
  EXPECT_EQ(StateHash(g->world), hash);

  test::WriteBytes(folder.Userstuff(), {1, 2, 3});  // a file where the folder should be
  EXPECT_FALSE(SaveGame(*g));
  EXPECT_NE(g->notice.text.find("Not a directory"), std::string::npos) << g->notice.text;
  EXPECT_EQ(StateHash(g->world), hash);
  EXPECT_EQ(Slurp(folder.Userstuff()), (std::vector<uint8_t>{1, 2, 3}));
}

// The folder cannot be written to. The tests run as root, who may write anywhere, so the
// save is made by a child that has given up root for the "nobody" user.
TEST(SaveFailure, ReadOnlyFolderKeepsTheOldSave) {
  SaveFolder folder(TestName());
  TwoBattles battles(folder);
  battles.PutOldSaveOnDisk();
  std::filesystem::permissions(folder.Userstuff(), std::filesystem::perms(0555));
  const ChildResult r = InChild([&](int fd) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
    const int32_t lit = battles.fresh->world.SavedLit;
    const bool saved = SaveGame(*battles.fresh);
    Send(fd, battles.fresh->notice.text);
    return saved ? 0 : battles.fresh->world.SavedLit == lit ? 1 : 2;
  });
  std::filesystem::permissions(folder.Userstuff(), std::filesystem::perms(0755));
  ASSERT_TRUE(WIFEXITED(r.status));
  if (WEXITSTATUS(r.status) == 3) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(r.status), 1) << "the save must fail and leave the save button alone";
  EXPECT_NE(r.text.find(folder.SavePath()), std::string::npos) << r.text;
  EXPECT_NE(r.text.find("Permission denied"), std::string::npos) << r.text;
  EXPECT_TRUE(battles.OldOnDisk());
  EXPECT_EQ(folder.Files(), kSavedFiles);
}

// A folder stands where turn.dat should go: the save fails before anything is replaced,
// so save.dat keeps the old board, and no temporary is left behind.
TEST(SaveFailure, TurnFileThatCannotBeReplacedKeepsTheOldSave) {
  SaveFolder folder(TestName());
  TwoBattles battles(folder);
  battles.PutOldSaveOnDisk();
  std::filesystem::remove(folder.TurnPath());
  std::filesystem::create_directories(folder.TurnPath() + "/inside");
  EXPECT_FALSE(SaveGame(*battles.fresh));
  EXPECT_NE(battles.fresh->notice.text.find(folder.TurnPath()), std::string::npos) << battles.fresh->notice.text;
  EXPECT_EQ(battles.fresh->world.SavedLit, 0);
  EXPECT_EQ(Slurp(folder.SavePath()), battles.oldSave);
  EXPECT_EQ(Slurp(battles.StatsPath()), battles.oldStats);
  EXPECT_EQ(folder.Files(), kSavedFiles);
}

// A file size limit stops the save with a message, as a full disk would: the old save
// stays whole and no temporary file is left. The program ignores the signal a process
// gets for writing past the limit, so the write fails instead of killing the game.
TEST(SaveFailure, FileSizeLimitFailsTheSaveCleanly) {
  SaveFolder folder(TestName());
  TwoBattles battles(folder);
  for (const rlim_t limit : {rlim_t{0}, rlim_t{battles.newSave.size() / 2}, rlim_t{battles.newSave.size() - 1}}) {
    SCOPED_TRACE(limit);
    battles.PutOldSaveOnDisk();
    const ChildResult r = InChild([&](int fd) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit rl{limit, limit};
      if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return 3;
      const bool saved = SaveGame(*battles.fresh);
      Send(fd, battles.fresh->notice.text);
      return saved ? 0 : battles.fresh->world.SavedLit == 0 ? 1 : 2;
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << "killed by signal " << WTERMSIG(r.status);
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    EXPECT_NE(r.text.find(folder.SavePath()), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("File too large"), std::string::npos) << r.text;
    EXPECT_TRUE(battles.OldOnDisk());
    EXPECT_EQ(folder.Files(), kSavedFiles);
  }
}

// The game is killed at many points during a save. By the next load the folder holds a
// saved game that loads: the old pair with its statistics or the new pair with its own,
// never a torn file or a mix of the two, and no temporary is left.
TEST(SaveFailure, KilledAnywhereInASaveLeavesTheOldOrTheNewSave) {
  using Clock = std::chrono::steady_clock;
  // A folder in memory where there is one: a killed process leaves the same files on any
  // file system, and without waits for the disk the 240 runs take seconds, not half a minute.
  const auto memory = std::filesystem::path("/dev/shm");
  SaveFolder folder(TestName(), std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path());
  TwoBattles battles(folder);
  auto save = [&](int fd) {
    Send(fd, "s");
    return SaveGame(*battles.fresh) ? 0 : 1;
  };
  // How long an unhindered save takes, from the child's start signal to its end.
  Clock::duration full{};
  for (int i = 0; i < 3; ++i) {
    battles.PutOldSaveOnDisk();
    Clock::time_point start;
    const ChildResult r = InChild(save, [&](pid_t) { start = Clock::now(); });
    full = std::max(full, Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  }

  constexpr int kRuns = 240;
  int oldSeen = 0, newSeen = 0, mixedSeen = 0;
  for (int run = 0; run < kRuns; ++run) {
    battles.PutOldSaveOnDisk();
    // Two thirds of the kills fall inside the time an unhindered save takes; the rest
    // later, where a busy machine may still be saving. The last few come so late that even
    // a machine many times busier than when the time was taken has finished the save.
    const bool late = run >= kRuns - 8;
    const auto delay = late ? full * 20 + std::chrono::milliseconds(200) : full * run / (kRuns * 2 / 3);
    InChild(save, [&](pid_t pid) {
      const auto until = Clock::now() + delay;
      while (Clock::now() < until) {
      }
      ::kill(pid, SIGKILL);
    });
    // What the next start or load does first.
    std::string error;
    ASSERT_TRUE(SettleFilePair({folder.Userstuff(), "save.dat", "turn.dat", "stats.dat"}, &error)) << error;
    const auto save = Slurp(folder.SavePath()), turn = Slurp(folder.TurnPath()), stats = Slurp(battles.StatsPath());
    const bool oldSave = save == battles.oldSave, newSave = save == battles.newSave;
    const bool oldTurn = turn == battles.oldTurn, newTurn = turn == battles.newTurn;
    const bool oldStats = stats == battles.oldStats, newStats = stats == battles.newStats;
    ASSERT_TRUE(oldSave || newSave) << "run " << run << ": save.dat torn, " << save.size() << " bytes";
    ASSERT_TRUE(oldTurn || newTurn) << "run " << run << ": turn.dat torn, " << turn.size() << " bytes";
    ASSERT_TRUE(oldStats || newStats) << "run " << run << ": stats.dat torn, " << stats.size() << " bytes";
    ASSERT_EQ(folder.Files(), kSavedFiles) << "run " << run;
    int& seen = oldSave && oldTurn && oldStats ? oldSeen : newSave && newTurn && newStats ? newSeen : mixedSeen;
    // The files equal ones known to be good; loading each kind of outcome once shows the
    // game takes it. (Loading after every run would make each run far slower: the parent's
    // pages must be copied afresh after every fork.)
    if (seen++ == 0) {
      auto loader = folder.NewGame();
      ASSERT_TRUE(LoadGame(*loader)) << loader->notice.text;
      EXPECT_EQ(loader->notice.text, "") << "the statistics belong to the loaded save";
    }
  }
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0);
  EXPECT_EQ(mixedSeen, 0) << "the new board with the old turn file or the old statistics";
  std::printf("%d saves of %.1f ms killed: %d left the old pair, %d the new one\n", kRuns,
              std::chrono::duration<double, std::milli>(full).count(), oldSeen, newSeen);
}

// The game as it starts: the three stop signals at their defaults, then caught.
void CatchStopSignalsAfresh() {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
  CatchStopSignals();
}

// Ctrl-C, SIGTERM or SIGHUP in the middle of a save: the signal is only noted, so the save
// under way runs to its end and the folder holds the new saved game, whole; the game stops
// at its next frame.
TEST(StopSignals, ASaveUnderWayFinishes) {
  using Clock = std::chrono::steady_clock;
  const auto memory = std::filesystem::path("/dev/shm");
  SaveFolder folder(TestName(), std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path());
  TwoBattles battles(folder);
  // Saved, and the signal seen afterwards: 0. Not saved: 1. Saved, no signal seen: 2.
  auto saveUntilStopped = [&](int fd) {
    CatchStopSignalsAfresh();
    Send(fd, "s");
    if (!SaveGame(*battles.fresh)) return 1;
    for (int i = 0; i < 5000 && StopSignal() == 0; ++i) ::usleep(1000);
    return StopSignal() != 0 ? 0 : 2;
  };
  Clock::duration full{};
  for (int i = 0; i < 3; ++i) {
    battles.PutOldSaveOnDisk();
    Clock::time_point start;
    const ChildResult r = InChild(saveUntilStopped, [&](pid_t pid) {
      start = Clock::now();
      ::kill(pid, SIGTERM);
    });
    full = std::max(full, Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0);
  }
  constexpr int kRuns = 15;
  constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int run = 0; run < kRuns; ++run) {
    const int sig = kSignals[run % 3];
    battles.PutOldSaveOnDisk();
    const auto delay = full * run / kRuns;
    const ChildResult r = InChild(saveUntilStopped, [&](pid_t pid) {
      const auto until = Clock::now() + delay;
      while (Clock::now() < until) {
      }
      ::kill(pid, sig);
    });
    ASSERT_TRUE(WIFEXITED(r.status)) << "run " << run << ": ended by signal " << WTERMSIG(r.status);
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << "run " << run;
    ASSERT_EQ(Slurp(folder.SavePath()), battles.newSave) << "run " << run;
    ASSERT_EQ(Slurp(folder.TurnPath()), battles.newTurn) << "run " << run;
    ASSERT_EQ(Slurp(battles.StatsPath()), battles.newStats) << "run " << run;
    ASSERT_EQ(folder.Files(), kSavedFiles) << "run " << run;
  }
}

// What becomes of the process when a stop signal comes, in the cases that differ.
TEST(StopSignals, NotedOnceIgnoredWhenIgnoredAtStartEndingAtOnceWhenRepeated) {
  struct Case {
    const char* what;
    int sig;
    bool ignoredAtStart;
    int sends;
    int expectNoted;  // the signal StopSignal() reports, when the process lives on
    bool expectKilled;
  };
  const std::vector<Case> cases = {
      {"Ctrl-C", SIGINT, false, 1, SIGINT, false},
      {"SIGTERM", SIGTERM, false, 1, SIGTERM, false},
      {"SIGHUP", SIGHUP, false, 1, SIGHUP, false},
      {"SIGHUP under nohup", SIGHUP, true, 1, 0, false},
      {"Ctrl-C in a background job", SIGINT, true, 2, 0, false},
      {"SIGTERM twice", SIGTERM, false, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildResult r = InChild([&](int) {
      for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
      if (c.ignoredAtStart) ::signal(c.sig, SIG_IGN);
      CatchStopSignals();
      for (int i = 0; i < c.sends; ++i) ::raise(c.sig);
      // A long animation pause ends at once once a stop is pending.
      const auto start = std::chrono::steady_clock::now();
      WaitNanos(kStepDelayCapNanos);
      const bool cutShort = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200);
      if (StopSignal() != 0 && !cutShort) return 99;
      return StopSignal();
    });
    if (c.expectKilled) {
      ASSERT_TRUE(WIFSIGNALED(r.status));
      EXPECT_EQ(WTERMSIG(r.status), c.sig);
    } else {
      ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
      EXPECT_EQ(WEXITSTATUS(r.status), c.expectNoted);
    }
  }
}

}  // namespace
}  // namespace pf
