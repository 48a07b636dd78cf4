#include "editor/entry_screens.h"

#include <string>

#include "editor/editor.h"

namespace pf {

namespace {

// Strictly inside: a < x < b and c < y < d.
bool Within(int x, int y, int a, int b, int c, int d) { return a < x && x < b && c < y && y < d; }

bool PointerWithin(const Input& in, int a, int b, int c, int d) {
  return Within(in.PointerX(), in.PointerY(), a, b, c, d);
}

// Where the digits of a dial stand and take clicks, relative to the dial's corner.
constexpr int kDigitDrawX[3] = {10, 59, 108};
constexpr int kDigitDrawY = 44;
constexpr int kDigitAreaX[3][2] = {{7, 55}, {56, 104}, {105, 153}};
constexpr int kAddAreaY[2] = {104, 134};
constexpr int kSubtractAreaY[2] = {7, 41};

// The accept and cancel buttons of the dial screens.
constexpr int kOkGoX = 500, kOkGoY = 500, kOkNoX = 370, kOkNoY = 500;
bool OnAccept(const Input& in) { return PointerWithin(in, 500, 597, 500, 550); }
bool OnCancel(const Input& in) { return PointerWithin(in, 370, 467, 500, 550); }

enum class DialEnd { kOpen, kLeft, kAccepted };

// One frame of a dial screen after its picture has been composed: the digits' clicks,
// cancel, accept. An accepted screen has waited for the button's release.
DialEnd DialClicks(Input& in, Dial* dials, int count) {
  for (int i = 0; i < count; ++i) ClickDial(dials[i], in);
  if (in.ButtonHeld(kButtonLeft) && OnCancel(in)) {
    in.WaitForRelease(kButtonLeft);
    in.ClearKeys();
    return DialEnd::kLeft;
  }
  if (in.ButtonHeld(kButtonLeft) && OnAccept(in)) {
    in.WaitForRelease(kButtonLeft);
    return DialEnd::kAccepted;
  }
  return DialEnd::kOpen;
}

void DrawDialButtons(Sketch& s) {
  s.Picture(Pic::OkGo, kOkGoX, kOkGoY);
  s.Picture(Pic::OkNo, kOkNoX, kOkNoY);
}

// How a dial screen was left: Enter (keys cleared), the cancel button, or accepted.
enum class DialScreenEnd { kEnter, kLeft, kAccepted };

// A dial screen: its dials, `texts` and the two buttons drawn every frame until Enter,
// cancel or accept.
DialScreenEnd RunDialScreen(Frames& frames, Dial* dials, int count, const SketchFn& texts) {
  Input& in = frames.Keys();
  for (;;) {
    if (in.KeyPresses(kKeyEnter)) {
      in.ClearKeys();
      return DialScreenEnd::kEnter;
    }
    frames.Blank(
        [&](Sketch& s) {
          for (int i = 0; i < count; ++i) DrawDial(dials[i], s);
          texts(s);
          DrawDialButtons(s);
        },
        FrameEnd::kHidden);
    switch (DialClicks(in, dials, count)) {
      case DialEnd::kOpen: break;
      case DialEnd::kLeft: return DialScreenEnd::kLeft;
      case DialEnd::kAccepted: return DialScreenEnd::kAccepted;
    }
    frames.Over(nullptr, FrameEnd::kShow);
  }
}

}  // namespace

void DrawDial(const Dial& dial, Sketch& s) {
  s.Picture(Pic::NumBox, dial.bx, dial.by);
  for (int d = 0; d < 3; ++d) s.Picture(DigitPic(dial.digits[d]), dial.bx + kDigitDrawX[d], dial.by + kDigitDrawY);
}

bool ClickDial(Dial& dial, Input& in) {
  for (int d = 0; d < 3; ++d) {
    const int a = dial.bx + kDigitAreaX[d][0], b = dial.bx + kDigitAreaX[d][1];
    if (in.ButtonHeld(kButtonLeft) && PointerWithin(in, a, b, dial.by + kAddAreaY[0], dial.by + kAddAreaY[1])) {
      in.WaitForRelease(kButtonLeft);
      dial.digits[d] = (dial.digits[d] + 1) % 10;
      return true;
    }
    if (in.ButtonHeld(kButtonLeft) &&
        PointerWithin(in, a, b, dial.by + kSubtractAreaY[0], dial.by + kSubtractAreaY[1])) {
      in.WaitForRelease(kButtonLeft);
      dial.digits[d] = (dial.digits[d] + 9) % 10;
      return true;
    }
  }
  return false;
}

void UnitDials(World& w, Frames& frames) {
  // Strength, armour, movement, anti-armour, all at 000.
  Dial dials[4] = {{50, 50, {}}, {50, 220, {}}, {50, 390, {}}, {350, 50, {}}};
  const auto texts = [](Sketch& s) {
    s.Label("Enter Values By Pressing the UP/Down pointers on the Dials 100:10:1", 60, 10);
    s.Label(std::string(67, '_'), 60, 16);
    s.Label("STRENGTH DIAL", 80, 40);
    s.Label(" ARMOR DIAL", 80, 210);
    s.Label(" RANGE DIAL", 80, 380);
    s.Label("ANTI-ARMOR DIAL", 374, 40);
    s.Picture(Pic::M2, 280, 220);
  };
  if (RunDialScreen(frames, dials, 4, texts) != DialScreenEnd::kAccepted) return;
  const int32_t strength = dials[0].Value();
  if (strength != 0) {
    if (w.EditorTab == kTabComputer) w.EditorItem = Wrap32(int64_t{w.EditorItem} + 100);
    const int x = w.PlaceX, y = w.PlaceY;
    w.UnitCodeLayer.set(x, y, w.EditorItem);
    w.StrengthLayer.set(x, y, strength);
    w.ArmorLayer.set(x, y, dials[1].Value());
    w.MoveLeftLayer.set(x, y, dials[2].Value());
    w.MoveFullLayer.set(x, y, dials[2].Value());
    w.AntiArmorLayer.set(x, y, dials[3].Value());
  }
  frames.Keys().ClearKeys();
}

void HqDials(World& w, Frames& frames) {
  Dial dials[2] = {{50, 50, {0, 3, 5}}, {50, 220, {1, 0, 0}}};  // bonus, radius
  const std::string pad = std::string(30, ' ') + "= ";
  const auto texts = [&](Sketch& s) {
    s.Label(pad + std::to_string(w.HqBonus), 300, 40);
    s.Label(pad + std::to_string(w.HqRadius), 300, 55);
    s.Picture(Pic::M3, 280, 28);
    s.Label("COMMAND BONUS RANGE DIAL", 40, 40);
    s.Label("COMMAND RADIOUS DIAL....", 40, 210);
    s.Picture(Pic::M4, 0, 390);
  };
  if (RunDialScreen(frames, dials, 2, texts) != DialScreenEnd::kAccepted) return;
  // Keys pressed meanwhile stay pending for the editor.
  w.HqRadius = dials[1].Value();
  w.HqBonus = dials[0].Value();
}

void EnterUnitName(World& w, Frames& frames) {
  if (w.SelCode == 0) return;
  Input& in = frames.Keys();
  w.NameBuffer.clear();
  in.ClearKeys();
  int typed = 0;
  for (;;) {
    frames.Blank(
        [&](Sketch& s) {
          s.Picture(Pic::M5, 20, 150);
          s.Label("You Must Fill the Box with Letters numbers or Spaces", 90, 260);
          s.Label("Only letters A-B or 0-9 and Space are accepted", 90, 275);
          s.Label("=============", 90, 290);
          s.Label("=============", 90, 310);
          s.Label(">           <", 90, 300);
          s.Label("_", 100 + 8 * typed, 303);
          s.Label(w.NameBuffer, 100, 300);
        },
        FrameEnd::kHidden);
    // Every key pressed in this frame counts once, in this order.
    auto type = [&](int key, char c) {
      if (in.KeyPresses(key)) {
        w.NameBuffer += c;
        ++typed;
      }
    };
    for (char c = 'A'; c <= 'Z'; ++c) type(KeyLetter(c), static_cast<char>(c - 'A' + 'a'));
    type(kKeySpace, ' ');
    for (int d = 0; d <= 9; ++d) type(KeyDigit(d), static_cast<char>('0' + d));
    // The eleventh character ends the entry at once.
    if (typed > 10) break;
    frames.Over(nullptr, FrameEnd::kShow);
  }

  const std::string name = w.NameBuffer + "Strength =    ";
  const int32_t code = w.SelCode;
  // A code without a counter (from a hand-made file) has no name to take it.
  if (IsFriendlyCounter(code)) w.FriendlyNames[code - 1] = name;
  if (IsEnemyCounter(code)) w.EnemyNames[code - kFirstEnemyCounter] = name;
  for (auto* side : {&w.FriendlyNames, &w.EnemyNames})
    for (std::string& n : *side)
      if (n.size() > kNameLength) n.resize(kNameLength);
  in.ClearKeys();
}

}  // namespace pf
