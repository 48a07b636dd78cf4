#include "shell/folder_layout.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
  }
  EXPECT_FALSE(ChooseFolders(root + "/usr/bin", "", nullptr, nullptr).problem.empty());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace pf
