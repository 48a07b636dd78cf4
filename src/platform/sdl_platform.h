#pragma once
#include <string>
#include <cstdint>

#include "platform/platform.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace pf {

// The real screen: an SDL2 window (or desktop-sized full screen) showing the 800x600
// canvas at any window size, with input in logical 800x600 coordinates. The picture is
// scaled by the largest whole factor that fits, centred on black, so every game pixel
// becomes a square of equal screen pixels. A window smaller than 800x600, or the player's
// choice (key F2), fills the window instead, smoothed, keeping the shape of the picture.
class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;

  // The folder that holds the program: everything the game reads and writes lies there.
  static std::string ProgramFolder();

  void OpenScreen(bool windowed) override;
  void CloseScreen() override;
  void SwitchScreenMode(bool windowed) override;
  void HidePointer() override;
  void ShowFrame() override;
  void WarpPointer(int x, int y) override;
  void PumpInput() override;
  void StepDelay(const DelayCounts& counts) override;
  void SetTitle(std::string_view title) override;
  bool CloseRequested() const override { return closeRequested_; }

 private:
  // Where the picture goes in the window's pixels.
  struct Placement {
    int x = 0, y = 0, w = kScreenWidth, h = kScreenHeight;
    int factor = 1;  // whole scale factor, or 0 for the smooth fill
  };
  Placement PlacePicture() const;
  void EnterFullScreen();
  void LeaveFullScreen();
  void Present();
  void PresentSmooth(const Placement& at);
  void ThrowIfStopRequested() const;
  void TakeEvents();
  void PointerFromWindow(int wx, int wy);
  // Window points (what input and the window size use) to renderer pixels.
  double PixelsPerPoint() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The canvas enlarged by a whole factor, smoothed down from there for the fill.
  SDL_Texture* enlarged_ = nullptr;
  int enlargedFactor_ = 0;
  bool smoothFill_ = false;  // the player asked for the fill (F2)
  uint64_t nextFrameAt_ = 0;  // in performance-counter ticks
  std::string title_ = "Pixelfront";
  bool closeRequested_ = false;
};

}  // namespace pf
