#pragma once
#include <string>

namespace pf {

// Every picture of the catalogue in gfx/, by name. One list gives both the names used in
// the code and the file names, so a misspelt picture does not compile.
#define PF_CATALOGUE_PICTURES(X)                                                                           \
  X(Pointer, "pointer") X(Title1, "title1") X(Title2, "title2") X(Vp, "vp") X(Eye, "eyey")                 \
  X(MarkMoved, "qindy") X(MarkFired, "qindy2") X(MarkBoth, "qindy3") X(MarkNeither, "qindy0")              \
  X(Sp, "sp") X(Nfo, "nfo") X(Tem, "tem") X(Tem2b, "tem2b") X(Tem3b, "tem3b") X(Tem5b, "tem5b")            \
  X(Tem82, "tem82") X(Buttons, "buttons") X(ExitOff, "exitoff") X(FrameAcross, "lid")                      \
  X(FrameDown, "lid2") X(NumBox, "numbox") X(OkGo, "okgo") X(OkNo, "okno") X(Blank, "blank")               \
  X(RedBlank, "redblank") X(Crossbones, "xbones") X(Attack, "attack") X(Swords, "swords") X(Ai, "ai")      \
  X(Tick, "tick") X(Cross, "cross") X(Back, "back") X(BackN, "backn") X(Saved, "saved")                    \
  X(Saved2, "saved2") X(Loaded, "loaded") X(Loaded2, "loaded2") X(Arrow, "arrow") X(EndTurn, "endturn")    \
  X(EndTurn2, "endturn2") X(M1, "m1") X(M2, "m2") X(M3, "m3") X(M4, "m4") X(M5, "m5")                      \
  X(Tem201, "tem201") X(Tem202, "tem202") X(Tem203, "tem203") X(Tem204, "tem204") X(Tem205, "tem205")      \
  X(Tem1, "tem1") X(Tem2, "tem2") X(Tem3, "tem3") X(Tem4, "tem4") X(Tem5, "tem5") X(Tem6, "tem6")          \
  X(Tem7, "tem7") X(Tem8, "tem8") X(Tem9, "tem9") X(Tem10, "tem10") X(Tem11, "tem11")                      \
  X(Numb0, "numb0") X(Numb1, "numb1") X(Numb2, "numb2") X(Numb3, "numb3") X(Numb4, "numb4")                \
  X(Numb5, "numb5") X(Numb6, "numb6") X(Numb7, "numb7") X(Numb8, "numb8") X(Numb9, "numb9")                \
  X(One, "one") X(RedOne, "redone") X(Two, "two") X(RedTwo, "redtwo") X(Three, "three")                    \
  X(RedThree, "redthree") X(Four, "four") X(RedFour, "redfour") X(Five, "five") X(RedFive, "redfive")      \
  X(Six, "six") X(RedSix, "redsix")                                                                       \
  X(Odds, "odds")

enum class Pic : int {
#define PF_PIC_ENUM(id, file) id,
  PF_CATALOGUE_PICTURES(PF_PIC_ENUM)
#undef PF_PIC_ENUM
      kCount
};
constexpr int kPicCount = static_cast<int>(Pic::kCount);

// The file name inside gfx/, "pointer.png".
std::string PicFileName(Pic pic);

// The marker picture of a drawn terrain code 201..205.
constexpr Pic MarkerPic(int code) { return static_cast<Pic>(static_cast<int>(Pic::Tem201) + (code - 201)); }
// A die face 1..6, white or red.
constexpr Pic DiePic(int face, bool red) {
  return static_cast<Pic>(static_cast<int>(Pic::One) + 2 * (face - 1) + (red ? 1 : 0));
}
// A digit 0..9 of the dials.
constexpr Pic DigitPic(int digit) { return static_cast<Pic>(static_cast<int>(Pic::Numb0) + digit); }

}  // namespace pf
