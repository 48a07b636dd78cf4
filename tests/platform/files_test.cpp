#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace pf {
namespace {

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

  // A record naming files that are not the pair's temporaries moves nothing.
  put("save.dat.pair", "pixelfront file pair 1\nnotes.txt\n../turn.dat\n");
  std::string error;
  ASSERT_TRUE(SettleFilePair(pair, &error)) << error;
  EXPECT_EQ(text("notes.txt"), "the player's");
  EXPECT_EQ(Entries(dir), (std::vector<std::string>{"notes.txt", "save.dat", "turn.dat"}));
  fs::remove_all(dir);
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
      for (int i = 0; i < 100; ++i) {
        std::string error;
        if (!WriteFilePair(pair, first, second, &error)) ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  // Meanwhile reads see one writer's pair or the other's, never a mix.
  for (int i = 0; i < 200; ++i) {
    std::vector<uint8_t> first, second;
    std::string error;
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
