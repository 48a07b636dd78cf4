#include <gtest/gtest.h>

#include <chrono>

#include "shell/settings.h"

namespace pf {
namespace {

Settings Parse(const std::string& text) { return ParseSettings(std::vector<uint8_t>(text.begin(), text.end()), "values.txt"); }

TEST(Settings, LastCharacterOfEachLineCounts) {
  const Settings s = Parse("delay 7\r\n0\nx\n\n9\nmode N\nignored 5\n");
  EXPECT_TRUE(s.problem.empty()) << s.problem;
  EXPECT_EQ(s.delay, (DelayCounts{3500, 0, 0, 0, 4500}));
  EXPECT_FALSE(s.windowed);
  EXPECT_TRUE(Parse("1\n2\n3\n4\n5\nY").windowed);  // no line end after the last line
}

TEST(Settings, UnusableFilesOpenAWindowWithoutDelay) {
  for (const char* text : {"", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\n5\nX\n", "1\n2\n3\n4\n5\n\n", "9\n9\n9\n9\n9\ny\n"}) {
    const Settings s = Parse(text);
    EXPECT_TRUE(s.windowed) << text;
    EXPECT_EQ(s.delay, (DelayCounts{0, 0, 0, 0, 0})) << text;
    EXPECT_NE(s.problem.find("values.txt"), std::string::npos) << text;
  }
  const Settings missing = ReadSettings("/nonexistent/values.txt");
  EXPECT_TRUE(missing.windowed);
  EXPECT_NE(missing.problem.find("/nonexistent/values.txt"), std::string::npos);
}

// P and J keep their settings as lines 7 and 8; every other byte of the player's file stays,
// and a game line missing before the one written says what its absence meant.
TEST(Settings, GameLinesAreKeptBesideThePlayersLines) {
  const auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  const auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
  const std::string six = "1\n2\n3\n4\n5\nY\n";
  struct Case {
    std::string before;
    GameSetting line;
    bool on;
    std::string after;
  };
  const Case cases[] = {
      {six, GameSetting::kPreview, false, six + "move preview (P) Y or N: N\n"},
      {"1\n2\n3\n4\n5\nY", GameSetting::kPreview, false, six + "move preview (P) Y or N: N\n"},
      {"a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nold N\r\nmine\r\n", GameSetting::kPreview, true,
       "a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nmove preview (P) Y or N: Y\r\nmine\r\n"},
      {six, GameSetting::kShapedMarks, true,
       six + "move preview (P) Y or N: Y\nshaped unit marks (J) Y or N: Y\n"},
      {six + "move preview (P) Y or N: N", GameSetting::kShapedMarks, true,
       six + "move preview (P) Y or N: N\nshaped unit marks (J) Y or N: Y\n"},
      {"a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nmine 7\r\nold Y\r\nmine 9\r\n", GameSetting::kShapedMarks, false,
       "a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nmine 7\r\nshaped unit marks (J) Y or N: N\r\nmine 9\r\n"},
      {six + "P N\nJ Y\n", GameSetting::kPreview, true, six + "move preview (P) Y or N: Y\nJ Y\n"},
  };
  for (const Case& c : cases) {
    const std::string after = text(WithGameLine(bytes(c.before), c.line, c.on));
    EXPECT_EQ(after, c.after) << c.before;
    const Settings was = Parse(c.before), now = Parse(after);
    const bool preview = c.line == GameSetting::kPreview;
    EXPECT_EQ(preview ? now.preview : now.shapedMarks, c.on) << after;
    EXPECT_EQ(preview ? now.shapedMarks : now.preview, preview ? was.shapedMarks : was.preview) << after;
    EXPECT_EQ(now.windowed, was.windowed) << after;
  }
  EXPECT_TRUE(Parse(six).preview);  // on unless the file says N
  EXPECT_FALSE(Parse(six).shapedMarks);  // off unless the file says Y
  EXPECT_TRUE(WithGameLine(bytes("1\n2\n3\n4\n5\n"), GameSetting::kPreview, true).empty());  // not the game's to repair
  EXPECT_TRUE(WithGameLine(bytes("1\n2\n3\n4\n5\n"), GameSetting::kShapedMarks, true).empty());
}

TEST(StepDelay, LengthGrowsWithTheCountsAndIsCapped) {
  EXPECT_EQ(StepDelayNanos({0, 0, 0, 0, 0}), 1);  // a single empty iteration
  EXPECT_EQ(StepDelayNanos({500, 0, 0, 0, 0}), 501);
  EXPECT_EQ(StepDelayNanos({500, 1000, 0, 0, 0}), 501 * 1001);
  EXPECT_EQ(StepDelayNanos({4500, 4500, 4500, 4500, 4500}), kStepDelayCapNanos);
}

// The window's pause lasts at least as long as the counts say, below a millisecond too
// (one digit set gives a few microseconds). Only the lower bound is checked: a busy
// machine may always make a wait longer.
TEST(StepDelay, WaitLastsAtLeastTheTimeAsked) {
  using Clock = std::chrono::steady_clock;
  for (const DelayCounts& counts : {DelayCounts{0, 0, 0, 0, 0}, DelayCounts{500, 0, 0, 0, 0},
                                    DelayCounts{4500, 100, 0, 0, 0}, DelayCounts{1000, 1500, 0, 0, 0}}) {
    const int64_t nanos = StepDelayNanos(counts);
    const Clock::time_point start = Clock::now();
    WaitNanos(nanos);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count(), nanos) << nanos;
  }
}

}  // namespace
}  // namespace pf
