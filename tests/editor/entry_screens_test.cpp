/*
 * Tests the screens the editor opens for numbers and names: the three-digit dials, the unit dials,
 * the HQ dials and name entry. PressAt holds the left button at a fixed point so ClickDial can be
 * tested alone. The other tests run a whole screen inside a ScriptedGame with scripted clicks and
 * keys, then check the World fields it writes and the key presses and frames it leaves. Clicks and
 * KeyFrames build those scripts, one click or one frame of keys at a time.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../support/screen_text.h"
#include "../support/scripted_game.h"
#include "editor/editor.h"
#include "editor/entry_screens.h"

namespace pf {
namespace {

using test::ScriptedGame;

// The left button held at one point until the game waits for its release.
class PressAt : public Input {
 public:
  PressAt(int x, int y) : x_(x), y_(y) {}
  int KeyPresses(int) override { return 0; }
  void ClearKeys() override {}
  int PointerX() const override { return x_; }
  int PointerY() const override { return y_; }
  int PointerWheel() const override { return 0; }
  // Reports the left button held until WaitForRelease is called, so the dial test can see whether
  // ClickDial waited for the release.
  int ButtonHeld(int b) override { return b == kButtonLeft && held; }
  void WaitForRelease(int) override { held = false; }
  void WarpPointer(int x, int y) override { x_ = x, y_ = y; }
  void PumpInput() override {}
  bool held = true;

 private:
  int x_, y_;
};

// Each digit of a dial wraps on its own between 0 and 9, and the areas are compared strictly, so
// their edge pixels do nothing.
TEST(Dial, DigitsWrapWithoutCarryAndAreasAreStrict) {
  using Digits = std::array<int, 3>;
  struct Case {
    int x, y;
    Digits before, after;
  };
  // The dial stands at (50, 50): add areas y 155..183, subtract areas y 58..90; hundreds
  // x 58..104, tens 107..153, ones 156..202.
  const Case cases[] = {
      {58, 155, {9, 9, 9}, {0, 9, 9}},   // add to hundreds: 9 becomes 0, nothing carries
      {104, 90, {0, 5, 5}, {9, 5, 5}},   // subtract from hundreds: 0 becomes 9, nothing borrows
      {107, 183, {2, 9, 4}, {2, 0, 4}},  // tens add
      {153, 58, {1, 0, 0}, {1, 9, 0}},   // tens subtract
      {156, 170, {0, 0, 9}, {0, 0, 0}},  // ones add
      {202, 60, {0, 0, 0}, {0, 0, 9}},   // ones subtract
      // On an edge or between the areas nothing happens.
      {57, 160, {1, 1, 1}, {1, 1, 1}},   // x = bx + 7
      {105, 160, {1, 1, 1}, {1, 1, 1}},  // x = bx + 55
      {106, 160, {1, 1, 1}, {1, 1, 1}},  // x = bx + 56
      {203, 160, {1, 1, 1}, {1, 1, 1}},  // x = bx + 153
      {80, 154, {1, 1, 1}, {1, 1, 1}},   // y = by + 104
      {80, 184, {1, 1, 1}, {1, 1, 1}},   // y = by + 134
      {80, 57, {1, 1, 1}, {1, 1, 1}},    // y = by + 7
      {80, 91, {1, 1, 1}, {1, 1, 1}},    // y = by + 41
      {80, 120, {1, 1, 1}, {1, 1, 1}},   // on the digit itself
  };
  for (const Case& c : cases) {
    Dial dial{50, 50, c.before};
    PressAt in(c.x, c.y);
    const bool changed = ClickDial(dial, in);
    EXPECT_EQ(dial.digits, c.after) << c.x << "," << c.y;
    EXPECT_EQ(changed, c.before != c.after) << c.x << "," << c.y;
    // Only a click that changed a digit waited for the release, leaving held false.
    EXPECT_EQ(in.held, !changed) << "a click acts once the button is let go";
  }
  // Value reads the digits as hundreds, tens and ones, so 1, 2, 0 gives 120.
  EXPECT_EQ((Dial{0, 0, {1, 2, 0}}).Value(), 120);
}

// One left click and a two-frame wait per point.
std::string Clicks(const std::vector<std::pair<int, int>>& points) {
  std::string s;
  for (auto [x, y] : points) s += "click left " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\n";
  return s;
}

// Dial areas of the unit screen: strength ones, movement hundreds and tens, anti-armour ones.
const std::pair<int, int> kStrengthOnes{180, 170}, kMoveHundreds{80, 510}, kMoveTens{130, 510},
    kAntiArmorOnes{480, 170}, kAccept{550, 525}, kCancel{420, 525};

// The target cell already holds a unit, which shows what an accepted unit overwrites and what a
// refused one leaves.
TEST(UnitDials, CreateTheDialledUnitOrNothing) {
  // Worked values: five strength-ones clicks give strength 5; one hundreds and two tens clicks on
  // movement give 120; two anti-armour clicks give 2. Armour is not dialled and becomes 0.
  const std::string dialled =
      Clicks({kStrengthOnes, kStrengthOnes, kStrengthOnes, kStrengthOnes, kStrengthOnes, kMoveHundreds, kMoveTens,
              kMoveTens, kAntiArmorOnes, kAntiArmorOnes});
  const std::string noStrength = Clicks({kMoveHundreds, kAntiArmorOnes});
  struct Case {
    const char* what;
    int tab, item;
    std::string script;
    bool created;
    int32_t code, itemAfter;
  };
  // On the computer tab the code is the item plus 100, so 4 becomes 104, and the editor item takes
  // that code. Strength 0, cancel and Enter create nothing and keep item 4.
  const Case cases[] = {
      {"friendly tab", 2, 4, dialled + "key Space\n" + Clicks({kAccept}), true, 4, 4},
      {"computer tab", 3, 4, dialled + "key Space\n" + Clicks({kAccept}), true, 104, 104},
      {"strength 0", 3, 4, noStrength + "key Space\n" + Clicks({kAccept}), false, 0, 4},
      {"cancel", 3, 4, dialled + "key Space\n" + Clicks({kCancel}), false, 0, 4},
      {"Enter", 2, 4, dialled + "key Space\nkey Enter\nwait 1\n", false, 0, 4},
  };
  for (const Case& c : cases) {
    ScriptedGame run("wait 1\n" + c.script + "wait 5\n");
    World& w = run.w();
    w.EditorTab = c.tab;
    w.EditorItem = c.item;
    w.PlaceX = 300, w.PlaceY = 200;
    // A unit already stands there: its status, fired and shaken cells are never written.
    w.UnitCodeLayer.Write(300, 200) = 9;
    w.StrengthLayer.Write(300, 200) = 3;
    w.ArmorLayer.Write(300, 200) = 7;
    w.StatusLayer.Write(300, 200) = 1;
    w.FiredLayer.Write(300, 200) = 1;
    w.ShakenLayer.Write(300, 200) = 2;
    ASSERT_TRUE(run.Run([&] { UnitDials(w, run.frames()); })) << c.what;
    const auto cell = [&](const Layer& l) { return l.at(300, 200); };
    if (c.created) {
      EXPECT_EQ((std::array{cell(w.UnitCodeLayer), cell(w.StrengthLayer), cell(w.ArmorLayer),
                            cell(w.MoveLeftLayer), cell(w.MoveFullLayer), cell(w.AntiArmorLayer)}),
                (std::array{c.code, 5, 0, 120, 120, 2}))
          << c.what;
    } else {
      // A refused unit keeps the old code, strength and armour, while movement and anti-armour,
      // never set there, stay 0.
      EXPECT_EQ((std::array{cell(w.UnitCodeLayer), cell(w.StrengthLayer), cell(w.ArmorLayer),
                            cell(w.MoveLeftLayer), cell(w.MoveFullLayer), cell(w.AntiArmorLayer)}),
                (std::array{9, 3, 7, 0, 0, 0}))
          << c.what;
    }
    EXPECT_EQ((std::array{cell(w.StatusLayer), cell(w.FiredLayer), cell(w.ShakenLayer)}), (std::array{1, 1, 2}))
        << c.what;
    EXPECT_EQ(w.EditorItem, c.itemAfter) << c.what;
    EXPECT_EQ(run.platform().KeyPresses(kKeySpace), 0) << c.what << ": the screen leaves no keys pending";
  }
}

// The HQ screen starts its dials at 035 and 100 whatever the current bonus and radius are, and
// writes both values only on accept.
TEST(HqDials, OpenAt035And100ShowTheValuesInForceAndSetBoth) {
  struct Case {
    const char* what;
    std::string script;
    int32_t bonus, radius;
    bool spaceStillPending;
  };
  // Worked: 80, 170 adds to the bonus hundreds, so 035 becomes 135. 130, 240 subtracts from the
  // radius tens, so 100 becomes 190 by wrapping 0 to 9 without borrowing. Accept leaves an earlier
  // Space pending; cancel and Enter leave none.
  const Case cases[] = {
      {"accept untouched", "key Space\n" + Clicks({kAccept}), 35, 100, true},
      {"dialled", Clicks({{80, 170}, {130, 240}}) + Clicks({kAccept}), 135, 190, false},
      {"cancel", Clicks({{80, 170}}) + "key Space\n" + Clicks({kCancel}), 50, 80, false},
      {"Enter", Clicks({{80, 170}}) + "key Space\nkey Enter\nwait 1\n", 50, 80, false},
  };
  for (const Case& c : cases) {
    ScriptedGame run("wait 1\n" + c.script + "wait 5\n");
    World& w = run.w();
    w.HqBonus = 50;
    w.HqRadius = 80;
    ASSERT_TRUE(run.Run([&] { HqDials(w, run.frames()); })) << c.what;
    EXPECT_EQ(w.HqBonus, c.bonus) << c.what;
    EXPECT_EQ(w.HqRadius, c.radius) << c.what;
    EXPECT_EQ(run.platform().KeyPresses(kKeySpace) > 0, c.spaceStillPending) << c.what;
  }

  // The screen itself: the dials at 035 and 100, the lines with the values in force.
  ScriptedGame run("wait 1\n");
  World& w = run.w();
  w.HqBonus = 50;
  w.HqRadius = 80;
  // Solid pictures for the number box and the ten digits, each digit coloured 0xFF000100 plus its
  // value, so a pixel reads back the digit drawn.
  run.game().pictures.Set(Pic::NumBox, test::Solid(4, 4, 0xFF000001u));
  for (int d = 0; d <= 9; ++d) run.game().pictures.Set(DigitPic(d), test::Solid(2, 2, 0xFF000100u + d));
  // With only a wait in the script, the screen is still waiting when input ends, so Run returns
  // false and the screen stays as drawn.
  EXPECT_FALSE(run.Run([&] { HqDials(w, run.frames()); }));
  const Canvas& s = run.screen();
  EXPECT_EQ(test::TextAt(s, 540, 40, 4), "= 50");
  EXPECT_EQ(test::TextAt(s, 540, 55, 4), "= 80");
  EXPECT_EQ(test::TextAt(s, 40, 40, 24), "COMMAND BONUS RANGE DIAL");
  EXPECT_EQ(test::TextAt(s, 40, 210, 24), "COMMAND RADIOUS DIAL....");
  // The digits sit 49 pixels apart, with the radius dial 170 rows below the bonus dial. They read
  // 0, 3, 5 and 1, 0, 0, while the text lines show the values in force, 50 and 80.
  const uint32_t bonusDigits[] = {s.Pixel(60, 94), s.Pixel(109, 94), s.Pixel(158, 94)};
  const uint32_t radiusDigits[] = {s.Pixel(60, 264), s.Pixel(109, 264), s.Pixel(158, 264)};
  EXPECT_EQ(bonusDigits[0], 0xFF000100u);
  EXPECT_EQ(bonusDigits[1], 0xFF000103u);
  EXPECT_EQ(bonusDigits[2], 0xFF000105u);
  EXPECT_EQ(radiusDigits[0], 0xFF000101u);
  EXPECT_EQ(radiusDigits[1], 0xFF000100u);
  EXPECT_EQ(radiusDigits[2], 0xFF000100u);
}

// One line per frame: the keys pressed before that frame, separated by spaces.
std::string KeyFrames(const std::vector<std::string>& frames) {
  std::string s = "wait 1\n";  // the screen forgets keys pressed before it opened
  for (const std::string& frame : frames) {
    std::istringstream keys(frame);
    std::string key;
    while (keys >> key) {
      // NAME:COUNT presses a key COUNT times in the same frame.
      if (const size_t colon = key.find(':'); colon != std::string::npos) key[colon] = ' ';
      s += "key " + key + "\n";
    }
    s += "wait 1\n";
  }
  return s;
}

// Letters, space and digits typed over several frames build the name, and the screen ends after
// the frame that brings the eleventh character. The stored name is the typed text followed by
// Strength = and cut to 22 characters.
TEST(EnterUnitName, TypesInOrderUntilTheEleventhCharacter) {
  const std::vector<std::string> tenKeys = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  std::vector<std::string> twelve = tenKeys;
  // Ten single letters, then a frame with B and A: both are taken, giving twelve characters before
  // the cut.
  twelve.push_back("B A");
  struct Case {
    const char* what;
    std::vector<std::string> frames;
    int32_t code;
    std::string name;
  };
  // Within one frame, letters come first in alphabetical order, then space, then digits, so 1,
  // Space, Z, A, 5 types az 15. Backspace and Enter in the first frame type nothing, and a key
  // pressed twice in one frame counts once.
  const Case cases[] = {
      {"tank1 and six spaces",
       {"Backspace Enter", "T", "A", "N", "K", "1", "Space", "Space", "Space", "Space", "Space", "Space"},
       3,
       "tank1      Strength = "},
      {"two letters in one frame after ten", twelve, 3, "abcdefghijabStrength ="},
      {"letters, space, digits in one frame", {"1 Space Z A 5", "B", "B", "B", "B", "B", "B 7"}, 3,
       "az 15bbbbbb7Strength ="},
      {"a key pressed twice counts once", {"Q:2", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "S"}, 105,
       "qwertyuiopsStrength = "},
  };
  for (const Case& c : cases) {
    ScriptedGame run(KeyFrames(c.frames) + "wait 5\n");
    World& w = run.w();
    w.SelCode = c.code;
    w.FriendlyNames.fill(std::string(22, '-'));
    w.EnemyNames.fill(std::string(22, '-'));
    w.FriendlyNames[14] = std::string(30, 'x');  // any name too long is cut
    ASSERT_TRUE(run.Run([&] { EnterUnitName(w, run.frames()); })) << c.what;
    // Codes below 100 index FriendlyNames from code 1 and codes from 101 index EnemyNames, so code
    // 105 is EnemyNames[4].
    const std::string& stored = c.code < 100 ? w.FriendlyNames[c.code - 1] : w.EnemyNames[c.code - 101];
    EXPECT_EQ(stored, c.name) << c.what;
    // A name other than the edited one is also cut to 22 characters, while name 0 keeps its text.
    EXPECT_EQ(w.FriendlyNames[14], std::string(22, 'x')) << c.what;
    EXPECT_EQ(w.FriendlyNames[0], std::string(22, '-')) << c.what;
    // One frame is shown per scripted frame of keys, so the screen ends in the frame that brings
    // the eleventh character.
    EXPECT_EQ(run.platform().FramesShown(), static_cast<int64_t>(c.frames.size())) << c.what;
  }

  // Nothing selected: no screen at all.
  ScriptedGame run("wait 1\nkey A\nwait 1\n");
  // With SelCode left at 0 nothing is selected, so the screen shows no frame and keeps the name
  // buffer.
  run.w().NameBuffer = "kept";
  ASSERT_TRUE(run.Run([&] { EnterUnitName(run.w(), run.frames()); }));
  EXPECT_EQ(run.platform().FramesShown(), 0);
  EXPECT_EQ(run.w().NameBuffer, "kept");
}

}  // namespace
}  // namespace pf
