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

// P keeps the move preview's setting as line 7; every other byte of the player's file stays.
TEST(Settings, PreviewLineIsKeptBesideThePlayersLines) {
  const auto bytes = [](const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); };
  const auto text = [](const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); };
  struct Case {
    std::string before;
    bool preview;
    std::string after;
  };
  const Case cases[] = {
      {"1\n2\n3\n4\n5\nY\n", false, "1\n2\n3\n4\n5\nY\nmove preview (P) Y or N: N\n"},
      {"1\n2\n3\n4\n5\nY", false, "1\n2\n3\n4\n5\nY\nmove preview (P) Y or N: N\n"},
      {"a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nold N\r\nmine\r\n", true,
       "a 1\r\n2\r\n3\r\n4\r\n5\r\nN\r\nmove preview (P) Y or N: Y\r\nmine\r\n"},
  };
  for (const Case& c : cases) {
    const std::string after = text(WithPreviewLine(bytes(c.before), c.preview));
    EXPECT_EQ(after, c.after) << c.before;
    EXPECT_EQ(Parse(after).preview, c.preview) << after;
    EXPECT_EQ(Parse(after).windowed, Parse(c.before).windowed) << after;
  }
  EXPECT_TRUE(Parse("1\n2\n3\n4\n5\nY\n").preview);  // on unless the file says N
  EXPECT_TRUE(WithPreviewLine(bytes("1\n2\n3\n4\n5\n"), true).empty());  // not the game's to repair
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
