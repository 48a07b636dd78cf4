#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/input.h"
#include "platform/picture.h"

namespace pf {

// The five counts of the animation pause, each 0..4500.
using DelayCounts = std::array<int, 5>;

// The screen, input and timing services the game relies on. The game draws into one
// software canvas; a backend only presents it and feeds input. One implementation opens
// a real window (SdlPlatform), the other runs scripted and unseen (HeadlessPlatform).
class Platform : public Input {
 public:

  // --- Screen -------------------------------------------------------------------
  // Opens the 800x600 screen as a window (windowed) or full screen. Called once at start-up.
  virtual void OpenScreen(bool windowed) = 0;
  // Closes the screen; pictures stay usable and the screen may be opened again.
  virtual void CloseScreen() = 0;
  // Closes and reopens the screen in the other mode, the system pointer hidden again.
  // The caller has already flipped its windowed flag.
  virtual void SwitchScreenMode(bool windowed) = 0;
  // Hides the system pointer over the screen; the game draws its own.
  virtual void HidePointer() = 0;
  // Presents the canvas and paces the caller to 60 frames a second. Input that arrived
  // meanwhile is taken in, so the frame after sees it.
  virtual void ShowFrame() = 0;

  // The back buffer every drawing call below draws into.
  Canvas& Screen() { return canvas_; }
  // Clears the back buffer to black.
  void ClearFrame() { canvas_.Clear(); }
  // Draws a picture unscaled with its top-left corner at x,y; a missing picture draws nothing.
  void DrawPicture(const Picture* picture, int x, int y) { canvas_.DrawPicture(picture, x, y); }
  // Draws text in white in the 8x16 font, first cell's top-left at x,y.
  void DrawLabel(std::string_view text, int x, int y) { canvas_.DrawLabel(text, x, y); }
  // Draws a white one-pixel line including both end pixels.
  void DrawSegment(int x1, int y1, int x2, int y2) { canvas_.DrawSegment(x1, y1, x2, y2); }

  // --- Input (see Input) ----------------------------------------------------------
  int KeyPresses(int key) override;
  void ClearKeys() override { keyCounts_.fill(0); }
  bool KeyHeld(int key) const override { return key >= 0 && key <= 255 && keysHeld_[key]; }
  int PointerX() const override { return pointerX_; }
  int PointerY() const override { return pointerY_; }
  int PointerWheel() const override { return wheel_; }
  int ButtonHeld(int button) override;
  void WarpPointer(int x, int y) override;
  // Called by loops that wait for a button release or a key, so the window stays
  // responsive and the wait can end.
  void PumpInput() override = 0;
  void WaitForRelease(int button) override;

  // --- Around the game ------------------------------------------------------------
  // Names the battle, turn and score outside the picture (the window's title). A platform
  // without a title ignores it.
  virtual void SetTitle(std::string_view) {}
  // Called after the game has written files of the program folder (a save, an autosave),
  // so that a platform whose folder is not kept on disk by itself can keep them. Returns
  // a message for the player when they could not be kept, else an empty string.
  virtual std::string KeepWrittenFiles() { return {}; }
  // Told when the computer's turn starts (true) and ends (false), for a platform that
  // measures its frames. Changes nothing in the game.
  virtual void ComputerTurn(bool) {}
  // Whether Escape on the title, help and menu pages may end the program. A web page has
  // no program to leave: there Escape goes back one page.
  virtual bool HasProgramToLeave() const { return true; }
  // Whether the player asked the window to close (its close button, the desktop closing
  // it). The game's pages are left with Escape; the error page, which has nothing to
  // lose, also closes this way.
  virtual bool CloseRequested() const { return false; }

  // --- Timing -------------------------------------------------------------------
  // The animation pause. No frame is shown and no input is read meanwhile.
  virtual void StepDelay(const DelayCounts& counts) = 0;

 protected:
  // Input state fed by the backends.
  void AddKeyPress(int key, int count = 1);
  void SetKeyHeld(int key, bool held) {
    if (key >= 0 && key <= 255) keysHeld_[key] = held;
  }
  void SetPointer(int x, int y) { pointerX_ = x, pointerY_ = y; }
  void AddWheel(int steps) { wheel_ += steps; }
  // A press and its release may arrive between two looks at the button (a quick tap):
  // the release then waits until the game has seen the button held once, so no click
  // is lost.
  void SetButton(int button, bool held);
  // Applies the releases that were waiting for the game to see their press.
  void SettleButtons();
  bool ButtonState(int button) const { return button >= 1 && button <= 3 && buttons_[button]; }

 private:
  Canvas canvas_;
  std::array<int, 256> keyCounts_{};
  std::array<bool, 256> keysHeld_{};
  std::array<bool, 4> buttons_{};
  std::array<bool, 4> seenHeld_{};
  std::array<bool, 4> releaseWaiting_{};
  int pointerX_ = 400, pointerY_ = 300;
  int wheel_ = 0;
};

// --- Stopping -------------------------------------------------------------------
// Ctrl-C in the terminal, SIGTERM (kill, timeout, a logout) and SIGHUP ask the game to
// stop. The handler only notes the signal, so whatever is under way, a save say, runs to
// its end; the window platform then throws StopRequested out of its next ShowFrame,
// PumpInput or StepDelay, and main closes the window and ends the process. A signal that
// was ignored when the program started (nohup, a background job) stays ignored. A second
// signal while the first is still pending ends the process at once.
struct StopRequested {
  int signal = 0;
};
void CatchStopSignals();
// The signal that asked the game to stop, or 0.
int StopSignal();
// Waits at least `nanos` nanoseconds, also when that is less than a millisecond (the
// system sleeps for the bulk, the last stretch is timed exactly). Returns early when a
// stop signal arrives.
void WaitNanos(int64_t nanos);

// Length of the animation pause as a wall-clock time: one nanosecond for each of the
// (c1+1)(c2+1)(c3+1)(c4+1)(c5+1) iterations of the counted loops, capped so that even
// the largest settings cannot freeze the game.
constexpr int64_t kStepDelayCapNanos = 250'000'000;
int64_t StepDelayNanos(const DelayCounts& counts);

}  // namespace pf
