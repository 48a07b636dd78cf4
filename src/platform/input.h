#pragma once

namespace pf {

// Key codes the game asks for.
enum Key : int {
  kKeyBackspace = 8,
  kKeyEnter = 13,
  kKeyEscape = 27,
  kKeySpace = 32,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyDelete = 46,
  kKey0 = 48,  // '0'..'9' are 48..57
  kKeyA = 65,  // 'A'..'Z' are 65..90
};
constexpr int KeyDigit(int d) { return kKey0 + d; }
constexpr int KeyLetter(char c) { return c; }

enum Button : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 3 };

// What the game's own frame loops read of the keyboard and mouse. The platforms provide it;
// a run that nobody watches provides one where nothing is ever pressed.
class Input {
 public:
  virtual ~Input() = default;
  // Presses of a key since it was last asked; asking resets its count to 0.
  virtual int KeyPresses(int key) = 0;
  // Forgets every pending key press.
  virtual void ClearKeys() = 0;
  // Whether a key is being held down now (only for watching the computer's turn faster;
  // commands read presses).
  virtual bool KeyHeld(int) const { return false; }
  // Pointer position in screen (logical 800x600) pixels.
  virtual int PointerX() const = 0;
  virtual int PointerY() const = 0;
  // Running count of wheel steps (away from the user is +1).
  virtual int PointerWheel() const = 0;
  // 1 while the button (1 left, 2 right, 3 middle) is held, else 0.
  virtual int ButtonHeld(int button) = 0;
  // Waits, taking in input, until the button is no longer held.
  virtual void WaitForRelease(int button) = 0;
  // Moves the pointer to x,y in screen pixels.
  virtual void WarpPointer(int x, int y) = 0;
  // Takes in waiting input without showing a frame.
  virtual void PumpInput() = 0;
};

}  // namespace pf
