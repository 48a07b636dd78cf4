#include "shell/folder_layout.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "../support/program_folder.h"
#include "platform/files.h"

namespace pf {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::string Text(const std::string& path) {
  std::vector<uint8_t> b;
  std::string error;
  if (!ReadWholeFile(path, &b, &error)) return "<" + error + ">";
  return {b.begin(), b.end()};
}

ShippedFile Shipped(const std::string& path, const std::string& text, ShippedOwner owner = ShippedOwner::kGame) {
  ShippedFile f;
  f.path = path;
  f.owner = owner;
  f.bytes = Bytes(text);
  f.hash = ContentHash(f.bytes);
  return f;
}

// A small folder laid out with version 1 of four shipped files, then changed the way a
// player (or time) changes it, then laid out with version 2.
class FolderLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() /
            ("pf_layout_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
             std::to_string(::getpid())))
               .string();
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string At(const std::string& relative) const { return JoinPath(dir_, relative); }

  LayoutReport LayOut(const std::vector<ShippedFile>& files) {
    LayoutReport report;
    std::string error;
    EXPECT_TRUE(LayOutFolder(dir_, files, &report, &error)) << error;
    return report;
  }

  std::string dir_;
};

TEST_F(FolderLayout, RepairsWhatIsMissingUpdatesWhatIsUntouchedKeepsWhatThePlayerChanged) {
  const std::vector<ShippedFile> v1 = {
      Shipped("gfx/title1.png", "title v1"),
      Shipped("gfx/values.txt", "settings v1"),
      Shipped("modules/module1/userstuff/savedata.dat", "battle v1"),
      Shipped("modules/module2/userstuff/savedata.dat", "battle2 v1"),
      Shipped("userstuff/baseboard.png", "user board v1", ShippedOwner::kUser),
      Shipped("userstuff/chit1.png", "user chit v1", ShippedOwner::kUser),
  };
  const LayoutReport first = LayOut(v1);
  EXPECT_EQ(first.written, 6);
  for (const ShippedFile& f : v1) EXPECT_EQ(Text(At(f.path)), std::string(f.bytes.begin(), f.bytes.end()));

  // The player edits the settings and a scenario file, saves a battle, deletes a picture,
  // paints the user folder's board and deletes one of its counters.
  test::WriteText(At("gfx/values.txt"), "my settings");
  test::WriteText(At("modules/module1/userstuff/savedata.dat"), "my battle");
  test::WriteText(At("modules/module1/userstuff/save.dat"), "my save");
  test::WriteText(At("modules/module1/userstuff/autosave.dat"), "my autosave");
  std::filesystem::remove(At("gfx/title1.png"));
  test::WriteText(At("userstuff/baseboard.png"), "my board");
  std::filesystem::remove(At("userstuff/chit1.png"));

  // Version 2 changes every file.
  std::vector<ShippedFile> v2;
  for (const ShippedFile& f : v1) {
    const std::string text(f.bytes.begin(), f.bytes.end());
    v2.push_back(Shipped(f.path, text.substr(0, text.size() - 1) + "2", f.owner));
  }
  const LayoutReport second = LayOut(v2);

  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"gfx/title1.png", "title v2"},                             // missing: written
      {"modules/module2/userstuff/savedata.dat", "battle2 v2"},   // untouched: brought up to date
      {"gfx/values.txt", "my settings"},                          // the player's: kept
      {"modules/module1/userstuff/savedata.dat", "my battle"},    // the player's: kept
      {"modules/module1/userstuff/save.dat", "my save"},          // saved games: never looked at
      {"modules/module1/userstuff/autosave.dat", "my autosave"},  //
      {"userstuff/baseboard.png", "my board"},                    // the user folder: the player's
  };
  for (const Case& c : cases) EXPECT_EQ(Text(At(c.path)), c.expected) << c.path;
  EXPECT_FALSE(std::filesystem::exists(At("userstuff/chit1.png"))) << "deleted from the user folder, stays deleted";
  EXPECT_EQ(second.written, 2);
  EXPECT_EQ(second.kept, 3);
  EXPECT_EQ(second.newlyKept,
            (std::vector<std::string>{"gfx/values.txt", "modules/module1/userstuff/savedata.dat"}));
  const std::string message = KeptFilesMessage(second, "/usr/share/pixelfront");
  EXPECT_NE(message.find("gfx/values.txt"), std::string::npos) << message;
  EXPECT_NE(message.find("delete the file"), std::string::npos) << message;

  // Said once: the next start finds nothing new to say, and changes nothing.
  const LayoutReport third = LayOut(v2);
  EXPECT_TRUE(third.newlyKept.empty());
  EXPECT_EQ(third.written, 0);
  EXPECT_EQ(Text(At("gfx/values.txt")), "my settings");

  // The player deletes a kept file to get the shipped one back.
  std::filesystem::remove(At("gfx/values.txt"));
  LayOut(v2);
  EXPECT_EQ(Text(At("gfx/values.txt")), "settings v2");
}

// A folder laid out before the game kept a record: files as shipped are adopted, others
// are the player's.
TEST_F(FolderLayout, AFolderWithoutARecordKeepsWhatDiffers) {
  test::WriteText(At("gfx/title1.png"), "title v1");
  test::WriteText(At("gfx/values.txt"), "my settings");
  const LayoutReport report = LayOut({Shipped("gfx/title1.png", "title v1"), Shipped("gfx/values.txt", "settings")});
  EXPECT_EQ(report.unchanged, 1);
  EXPECT_EQ(report.newlyKept, std::vector<std::string>{"gfx/values.txt"});
  EXPECT_EQ(Text(At("gfx/values.txt")), "my settings");
  // Adopted: the next version replaces it.
  LayOut({Shipped("gfx/title1.png", "title v2"), Shipped("gfx/values.txt", "settings")});
  EXPECT_EQ(Text(At("gfx/title1.png")), "title v2");
}

// A pristine folder's record serves as the list of what the game ships.
TEST_F(FolderLayout, APlayersFolderIsLaidOutFromAPristineOne) {
  LayOut({Shipped("gfx/title1.png", "title"), Shipped("userstuff/chit1.png", "chit", ShippedOwner::kUser)});
  std::vector<ShippedFile> files;
  std::string error;
  ASSERT_TRUE(ShippedFilesOf(dir_, &files, &error)) << error;
  ASSERT_EQ(files.size(), 2u);
  const std::string players = dir_ + "_player";
  std::filesystem::remove_all(players);
  LayoutReport report;
  ASSERT_TRUE(LayOutFolder(players, files, &report, &error)) << error;
  EXPECT_EQ(Text(JoinPath(players, "gfx/title1.png")), "title");
  EXPECT_EQ(Text(JoinPath(players, "userstuff/chit1.png")), "chit");
  std::filesystem::remove_all(players);
}

// Files a power cut left short are laid out again, the damaged ones kept aside, an older
// damaged copy never replaced; a file the player made shorter stays theirs.
TEST_F(FolderLayout, FilesCutShortAreLaidOutAgainAndTheDamagedOnesKeptAside) {
  std::vector<ShippedFile> v1 = {
      Shipped("a/empty.dat", "battle one"),    Shipped("a/cut.dat", "battle two"),
      Shipped("a/zeros.dat", "battle three"),  Shipped("a/old.dat", "old battle four"),
      Shipped("a/mine.dat", "battle five"),    Shipped("a/again.dat", "battle six"),
      Shipped("userstuff/chit1.png", "chit", ShippedOwner::kUser),
  };
  LayOut(v1);
  // Cut short in place, its time kept: what a power cut leaves of a file whose content had
  // not reached the disk.
  auto cutInPlace = [&](const std::string& relative, off_t size) {
    struct stat st;
    ASSERT_EQ(::stat(At(relative).c_str(), &st), 0);
    ASSERT_EQ(::truncate(At(relative).c_str(), size), 0);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, At(relative).c_str(), times, 0), 0);
  };
  cutInPlace("a/empty.dat", 0);
  test::WriteText(At("a/cut.dat"), "batt");
  test::WriteBytes(At("a/zeros.dat"), {'b', 'a', 't', 't', 0, 0, 0});
  cutInPlace("a/old.dat", 5);  // "old b", which the next version does not start with
  test::WriteText(At("a/mine.dat"), "five");
  cutInPlace("a/again.dat", 3);
  test::WriteText(At("a/again.dat.damaged"), "older damage");
  cutInPlace("userstuff/chit1.png", 0);
  v1[3] = Shipped("a/old.dat", "new battle four");
  const LayoutReport report = LayOut(v1);

  struct Case {
    const char* path;
    std::string now, setAside, asideHolds;
  };
  const Case cases[] = {
      {"a/empty.dat", "battle one", "", ""},  // nothing in it to keep
      {"a/cut.dat", "battle two", "a/cut.dat.damaged", "batt"},
      {"a/zeros.dat", "battle three", "a/zeros.dat.damaged", std::string("batt\0\0\0", 7)},
      {"a/old.dat", "new battle four", "a/old.dat.damaged", "old b"},
      {"a/again.dat", "battle six", "a/again.dat.damaged-2", "bat"},
      {"userstuff/chit1.png", "chit", "", ""},
      {"a/mine.dat", "five", "", ""},  // the player's
  };
  std::vector<RepairedFile> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(Text(At(c.path)), c.now) << c.path;
    if (c.setAside.empty()) {
      EXPECT_FALSE(std::filesystem::exists(At(c.path) + ".damaged")) << c.path;
    } else {
      EXPECT_EQ(Text(At(c.setAside)), c.asideHolds) << c.path;
    }
    if (c.now != "five") expected.push_back({c.path, c.setAside});
  }
  EXPECT_EQ(Text(At("a/again.dat.damaged")), "older damage");
  ASSERT_EQ(report.repaired.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(report.repaired[i].path, expected[i].path);
    EXPECT_EQ(report.repaired[i].setAside, expected[i].setAside);
  }
  EXPECT_EQ(report.newlyKept, std::vector<std::string>{"a/mine.dat"});
  const std::string message = LayoutMessage(report, "", "");
  for (const char* part : {"6 damaged file(s)", "a/empty.dat", ".damaged", "Kept 1 file(s)"})
    EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;

  // Repaired once: the next start finds everything in place.
  const LayoutReport next = LayOut(v1);
  EXPECT_TRUE(next.repaired.empty());
  EXPECT_EQ(next.written, 0);
}

// The record holds the shipped files alone. One grown past its bound is not read: the
// folder is checked by content, the player's changes kept and damage repaired, as if
// there were no record, and a small record is made anew.
TEST_F(FolderLayout, TheRecordListsOnlyShippedFilesAndAnOversizedOneIsRebuilt) {
  const std::vector<ShippedFile> files = {Shipped("gfx/title1.png", "title"), Shipped("gfx/values.txt", "settings"),
                                          Shipped("gfx/odds.png", "odds")};
  LayOut(files);
  const std::string record = At(kLayoutRecordName);
  test::WriteText(At("modules/module1/userstuff/save.dat"), "my save");
  const std::string shippedRecord = Text(record);
  const std::string strangers =
      "g 0000000000000001 0000000000000000 7 1 1 modules/module1/userstuff/save.dat\n"
      "g 0000000000000002 0000000000000000 7 1 1 gfx/gone.png\n";
  test::WriteText(record, shippedRecord + strangers);
  LayOut(files);
  EXPECT_EQ(Text(record).find("save.dat"), std::string::npos) << Text(record);
  EXPECT_EQ(Text(record).find("gone.png"), std::string::npos) << Text(record);
  EXPECT_EQ(Text(At("modules/module1/userstuff/save.dat")), "my save");

  test::WriteText(At("gfx/values.txt"), "my settings");
  test::WriteText(At("gfx/title1.png"), "");
  std::filesystem::remove(At("gfx/odds.png"));
  std::string huge = "pixelfront layout 1\n";
  while (huge.size() <= kMaxLayoutRecordBytes) huge += strangers;
  // Were it read, this entry would pass the player's settings off as what the game laid out.
  char entry[128];
  std::snprintf(entry, sizeof entry, "g %016llx 0000000000000000 5 1 1 gfx/values.txt\n",
                static_cast<unsigned long long>(ContentHash(Bytes("my settings"))));
  test::WriteText(record, huge + entry);
  const LayoutReport report = LayOut(files);
  EXPECT_EQ(Text(At("gfx/values.txt")), "my settings");
  EXPECT_EQ(report.newlyKept, std::vector<std::string>{"gfx/values.txt"});
  EXPECT_EQ(Text(At("gfx/title1.png")), "title");
  EXPECT_EQ(Text(At("gfx/odds.png")), "odds");
  EXPECT_LT(std::filesystem::file_size(record), 1024u);
  EXPECT_EQ(Text(record).find("gone.png"), std::string::npos);
  // Rebuilt from the files: the player's is still theirs at the next start.
  EXPECT_EQ(LayOut(files).kept, 1);
  EXPECT_EQ(Text(At("gfx/values.txt")), "my settings");
}

// Runs the layout in a child whose files may hold at most `limit` bytes, as a full disk
// stops a write part-way. Returns the error it reported, or "ok".
std::string LayOutWithFileLimit(const std::string& dir, const std::vector<ShippedFile>& files, rlim_t limit) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit rl{limit, limit};
    LayoutReport report;
    std::string error = "ok";
    if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) error = "no limit";
    else LayOutFolder(dir, files, &report, &error);
    const bool sent = ::write(fds[1], error.data(), error.size()) == static_cast<ssize_t>(error.size());
    ::_exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  ::waitpid(pid, nullptr, 0);
  return text;
}

// Every failure names the file and the problem; a failed layout leaves the files it wrote
// vouched for, and the next one finishes the folder.
TEST_F(FolderLayout, FailuresNameTheFileAndTheProblem) {
  const std::vector<ShippedFile> files = {Shipped("gfx/title1.png", "title"),
                                          Shipped("gfx/big.png", std::string(4000, 'x')),
                                          Shipped("gfx/odds.png", "odds")};
  const std::string error = LayOutWithFileLimit(dir_, files, 2000);
  EXPECT_NE(error.find(At("gfx/big.png") + ": cannot write (File too large)"), std::string::npos) << error;
  EXPECT_NE(Text(At(kLayoutRecordName)).find("gfx/title1.png"), std::string::npos) << "what was written is vouched for";
  EXPECT_NE(LayoutMessage({}, error, "").find("Could not lay out all of the game's files: " + error),
            std::string::npos);
  const LayoutReport report = LayOut(files);
  EXPECT_EQ(report.written, 2);
  EXPECT_EQ(report.kept, 0);

  struct Case {
    std::string dir, place, expected;  // the folder; a folder put in a file's place; what the error says
    bool folderUnusable;
  };
  const Case cases[] = {
      {dir_ + "_record", kLayoutRecordName, dir_ + "_record/" + kLayoutRecordName + ": cannot replace (Is a directory)",
       false},
      {dir_ + "_gfx", "", dir_ + "_gfx/gfx: cannot make the folder (", false},
      {"/proc/self/pixelfront", "", "/proc/self/pixelfront: cannot make the folder (", true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(c.dir);
    if (!c.place.empty()) std::filesystem::create_directories(JoinPath(c.dir, c.place));
    if (c.dir == dir_ + "_gfx") test::WriteText(JoinPath(c.dir, "gfx"), "a file where the folder goes");
    LayoutReport failed;
    std::string why;
    EXPECT_FALSE(LayOutFolder(c.dir, files, &failed, &why)) << c.dir;
    EXPECT_EQ(why.rfind(c.expected, 0), 0u) << why;
    EXPECT_EQ(failed.folderUnusable, c.folderUnusable) << c.dir;
    if (c.dir.rfind(dir_, 0) == 0) std::filesystem::remove_all(c.dir);
  }
  GameFolders folders;
  folders.program = "/proc/self/pixelfront";
  folders.remedy = "To play, start the game with --dir DIR.";
  const std::string page = UnusableFolderMessage(folders, "/proc/self/pixelfront: cannot make the folder (x)");
  EXPECT_NE(page.find("cannot make the folder"), std::string::npos) << page;
  EXPECT_NE(page.find("--dir DIR"), std::string::npos) << page;
}

TEST(ChooseFolders, InstalledPlaysInThePlayersFolderBuiltPlaysInItsOwn) {
  const std::string root =
      (std::filesystem::temp_directory_path() / ("pf_folders_" + std::to_string(::getpid()))).string();
  std::filesystem::remove_all(root);
  test::WriteText(root + "/usr/share/pixelfront/" + kLayoutRecordName, "pixelfront layout 1\n");
  test::WriteText(root + "/build/share/pixelfront/" + kLayoutRecordName, "pixelfront layout 1\n");
  std::filesystem::create_directories(root + "/usr/bin");
  std::filesystem::create_directories(root + "/build/game");
  std::filesystem::create_directories(root + "/unpacked");
  struct Case {
    std::string exeDir, dirOption;
    const char *xdg, *home;
    std::string program, data;
  };
  const Case cases[] = {
      {root + "/usr/bin/", "", "/x/data", "/home/p", "/x/data/pixelfront", root + "/usr/share/pixelfront"},
      {root + "/usr/bin", "", nullptr, "/home/p", "/home/p/.local/share/pixelfront", root + "/usr/share/pixelfront"},
      {root + "/usr/bin", "", "relative", "/home/p", "/home/p/.local/share/pixelfront", root + "/usr/share/pixelfront"},
      {root + "/usr/bin", "/tmp/mine", "/x", "/home/p", "/tmp/mine", root + "/usr/share/pixelfront"},
      {root + "/build/game/", "", "/x", "/home/p", root + "/build/game", root + "/build/share/pixelfront"},
      {root + "/unpacked", "", "/x", "/home/p", root + "/unpacked", ""},
  };
  for (const Case& c : cases) {
    const GameFolders f = ChooseFolders(c.exeDir, c.dirOption, c.xdg, c.home);
    EXPECT_EQ(f.program, c.program) << c.exeDir;
    EXPECT_EQ(f.data, c.data) << c.exeDir;
    EXPECT_TRUE(f.problem.empty()) << f.problem;
    EXPECT_NE(f.remedy.find("--dir"), std::string::npos) << f.remedy;
  }
  const GameFolders nowhere = ChooseFolders(root + "/usr/bin", "", nullptr, nullptr);
  EXPECT_FALSE(nowhere.problem.empty());
  EXPECT_NE(nowhere.remedy.find("--dir"), std::string::npos) << nowhere.remedy;
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace pf
