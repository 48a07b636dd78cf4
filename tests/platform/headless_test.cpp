/*
 * Checks that script parsing reports the file and line of each bad line, and that the headless
 * platform replays a parsed script as input. Commands up to the first wait take effect at
 * construction, and each ShowFrame uses up one frame of a wait before the commands after it run.
 * The platform throws ScriptFinished once the script runs out, or FrameBudgetExceeded when the
 * frame count given as its last argument is used up first.
 */
#include <gtest/gtest.h>

#include "platform/headless_platform.h"

#include <vector>

namespace pf {
namespace {

TEST(Script, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case { const char* text; const char* message; };
  const Case cases[] = {{"wait\n", ":1: expected frame count"},   {"# note\nkey F13\n", ":2: unknown key 'F13'"},
                        {"click left 5\n", ":1: expected y"},      {"down sideways\n", ":1: expected left"},
                        {"shot ../x\n", ":1: shot names"},          {"jump 3\n", ":1: unknown command 'jump'"},
                        {"wait 3 4\n", ":1: unexpected '4'"},        {"wait -2\n", ":1: frame count must not"},
                        {"rng\n", ":1: expected a generator state"}, {"rng 0\n", ":1: generator state must be"},
                        {"rng 2147483647\n", ":1: generator state must be"}, {"check\n", ":1: expected a check name"},
                        {"check a/b\n", ":1: check names"}};
  for (const Case& c : cases) {
    try {
      ParseScript(c.text, "s.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      // Only a substring is matched, so each message here is just the start of the text after
      // "s.txt:<line>: ".
      EXPECT_NE(std::string(e.what()).find(std::string("s.txt") + c.message), std::string::npos) << e.what();
    }
  }
}

TEST(Headless, CommandsUpToAWaitTakeEffectAndWaitShowsThatManyFrames) {
  // Trace: the first ShowFrame uses one frame of "wait 2", the second ends it and presses Enter,
  // and the third finds the script over. The throwing call is still counted, which gives 3 frames.
  HeadlessPlatform p(ParseScript("pointer 10 20\nkey A 3\nwheel -2\nwait 2\nkey Enter\nwait 1\n", "s"), "", 100);
  EXPECT_EQ(p.PointerX(), 10);
  EXPECT_EQ(p.PointerY(), 20);
  EXPECT_EQ(p.PointerWheel(), -2);
  EXPECT_EQ(p.KeyPresses('A'), 3);
  EXPECT_EQ(p.KeyPresses('A'), 0);  // asking resets the count
  p.ShowFrame();
  EXPECT_EQ(p.KeyPresses(kKeyEnter), 0);
  p.ShowFrame();
  EXPECT_EQ(p.KeyPresses(kKeyEnter), 1);
  EXPECT_THROW(p.ShowFrame(), ScriptFinished);
  EXPECT_EQ(p.FramesShown(), 3);
}

TEST(Headless, ClickIsReleasedOnceTheGameHasSeenItHeld) {
  HeadlessPlatform p(ParseScript("click right 5 6\nwait 10\n", "s"), "", 100);
  // The click stays held until the game has waited for it to be released.
  p.ShowFrame();  // not looked at yet: still held
  EXPECT_EQ(p.ButtonHeld(kButtonRight), 1);
  p.WaitForRelease(kButtonRight);
  EXPECT_EQ(p.ButtonHeld(kButtonRight), 0);
  EXPECT_EQ(p.PointerX(), 5);
}

TEST(Headless, RngCommandSetsTheStateWhenItRunsOrWhenTheGameListens) {
  HeadlessPlatform p(ParseScript("rng 77\nwait 1\nrng 2147483646\nwait 1\n", "s"), "", 100);
  std::vector<int32_t> states;
  // "rng 77" ran at construction, before any listener was set, so it is delivered when the
  // listener is registered.
  p.OnRngCommand([&](int32_t s) { states.push_back(s); });  // the first came before: handed over now
  EXPECT_EQ(states, (std::vector<int32_t>{77}));
  p.ShowFrame();
  EXPECT_EQ(states, (std::vector<int32_t>{77, 2147483646}));
}

TEST(Headless, WaitsWithoutEndStopAtTheEndOfTheScriptOrTheBudget) {
  HeadlessPlatform ends(ParseScript("down left\nwait 5\n", "s"), "", 1000);
  // The script ends after five frames with the button still down.
  EXPECT_THROW(ends.WaitForRelease(kButtonLeft), ScriptFinished);
  HeadlessPlatform budget(ParseScript("down left\nwait 50\n", "s"), "", 10);
  // A budget of 10 frames runs out before the 50-frame wait ends.
  EXPECT_THROW(budget.WaitForRelease(kButtonLeft), FrameBudgetExceeded);
}

}  // namespace
}  // namespace pf
