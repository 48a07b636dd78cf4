#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/script_in_copy.h"

namespace pf {
namespace {

namespace fs = std::filesystem;

// Plays a script from start-up in a fresh copy of the program folder; `settingsAfter`
// receives the settings file as the run left it.
ReplayResult PlayFresh(const std::string& script, std::string* settingsAfter = nullptr) {
  return test::PlayScriptInCopy(script, false, [&](const std::string& dir) {
    if (!settingsAfter) return;
    std::ifstream in(fs::path(dir) / "gfx/values.txt");
    std::stringstream text;
    text << in.rdbuf();
    *settingsAfter = text.str();
  });
}

std::string Hex(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

// Scenario 1 with its rifle platoon selected, the pointer away from the board.
const std::string kRifles = "key Enter\nwait 2\nkey 1\nwait 3\nclick left 312 434\nwait 2\n";
// What every run ends with: the platoon walks to the point where the preview looked, so
// the battle goes on after the marked frame.
const std::string kWalk = "key N\nclick left 360 380\nwait 4\n";

struct Case {
  const char* what;
  std::string with, without;  // the run with the aid on screen, and the same run without it
  const char* digest;         // the marked frame of `with`, pinned
};

// Each aid only reads the battle and draws: the run that shows it and the run that does
// not end in the same battle (state hash and generator), and the picture it draws is pinned.
TEST(ReadingAids, ShowTheBattleWithoutChangingIt) {
  const std::string pointAt = "pointer 360 380\nwait 2\nshot aid\nwait 1\n";
  const Case cases[] = {
      {"P: the move preview (on at first)", kRifles + "wait 1\n" + pointAt + kWalk,
       kRifles + "key P\nwait 1\n" + pointAt + kWalk, "036ed9a505787779"},
      {"the preview over another of your counters",
       kRifles + "wait 1\npointer 372 448\nwait 2\nshot aid\nwait 1\n" + kWalk,
       kRifles + "key P\nwait 1\npointer 372 448\nwait 2\nshot aid\nwait 1\n" + kWalk, "b8a4e22fee5255b5"},
      {"V: where the enemy can fire", kRifles + "key V\nwait 1\n" + pointAt + kWalk,
       kRifles + "wait 1\n" + pointAt + kWalk, "b0b426df8ce07ea6"},
      {"O and R with an enemy unit selected", kRifles + "key Up\nwait 1\nkey O\nkey R\nwait 1\n" + pointAt,
       kRifles + "key Up\nwait 1\nkey R\nwait 1\n" + pointAt, "52601865ed904756"},
      {"a right click out of reach says so", kRifles + "click right 600 200\nwait 1\nshot aid\nwait 1\n" + kWalk,
       kRifles + "pointer 600 200\nwait 1\nshot aid\nwait 1\n" + kWalk, "d483a44f5161aa64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayResult with = PlayFresh(c.with);
    const ReplayResult without = PlayFresh(c.without);
    ASSERT_TRUE(with.ok) << with.error;
    ASSERT_TRUE(without.ok) << without.error;
    EXPECT_EQ(with.stateHash, without.stateHash);
    EXPECT_EQ(with.rngState, without.rngState);
    EXPECT_EQ(with.frames, without.frames);
    ASSERT_EQ(with.shots.size(), 1u);
    ASSERT_EQ(without.shots.size(), 1u);
    EXPECT_NE(with.shots[0].second, without.shots[0].second) << "the aid shows";
    EXPECT_EQ(Hex(with.shots[0].second), c.digest);
  }
}

// P is kept for the next game in the settings file, beside the lines the player wrote.
TEST(ReadingAids, PreviewSettingIsKeptInTheSettingsFile) {
  std::string settings;
  const ReplayResult r = PlayFresh(kRifles + "key P\nwait 1\n", &settings);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NE(settings.find("\nmove preview (P) Y or N: N\n"), std::string::npos) << settings;
  EXPECT_EQ(settings.rfind("Delay1 0\nDelay2 0\nDelay3 0\nDelay4 0\nDelay5 0\nWindowed Y\n", 0), 0u)
      << "the player's six lines come first, unchanged";
}

}  // namespace
}  // namespace pf
